#pragma once

#include <string>
#include <vector>

#include "mutation.h"

namespace robustness {

// A sound database file that mutants are made from, with the tables to read in each mutant.
struct SeedDatabase {
    std::string name;
    std::string format;  // "Jet3" or "Jet4"
    Bytes bytes;
    std::size_t pageSize = 0;
    std::vector<std::string> tables;
    bool trelvo = false;  // holds the scan's tables
};

// Trelvo databases written by our writer in both formats (memos kept in the row, in one long-value
// row and in chains; Nulls; every column type), and the real Access files found in realDatabaseFolder
// (skipped when it is empty or absent). Files are written to workFolder.
std::vector<SeedDatabase> MakeSeeds(const std::string& workFolder, const std::string& realDatabaseFolder);

}  // namespace robustness
