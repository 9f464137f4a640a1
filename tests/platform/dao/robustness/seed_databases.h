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

// What the seeds are for: the engine reads every table (the writer's seeds then have an ODBCINFO table
// with a Memo column too); the program scans them (no ODBCINFO, so that they are accepted).
enum class SeedUse { Engine, Program };

// Trelvo databases written by our writer (Jet3, Jet4 with plain and with compressed texts; usage maps
// on shared pages and on a page per table; memos kept in the row, in one long-value row and in chains;
// Nulls; attaches through aliases spread over several pages), and the real Access files found in realDatabaseFolder
// (skipped when it is empty or absent). Files are written to workFolder.
std::vector<SeedDatabase> MakeSeeds(const std::string& workFolder, const std::string& realDatabaseFolder, SeedUse use);

// A whole file's bytes, and a file written with exactly these bytes.
Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);

// The seeds of one format ("Jet3" or "Jet4").
std::vector<const SeedDatabase*> SeedsOfFormat(const std::vector<SeedDatabase>& seeds, const std::string& format);
// A mutator per seed, each with the other seeds (of the same format) as donors of spliced pages.
std::vector<Mutator> MutatorsFor(const std::vector<const SeedDatabase*>& seeds);

}  // namespace robustness
