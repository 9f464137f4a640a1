#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace robustness {

// How the runs on a database with a linked file swapped for a FIFO ended.
struct FifoSwapTally {
    unsigned long reports = 0;          // exit code 0 or 1 with a report (the link found the FIFO: a database error)
    unsigned long refused = 0;          // exit code 1 without a report
    std::vector<std::string> failures;  // hangs, crashes and other exit codes
};

// Runs the program the given number of times on a sound database in folder whose alias table is
// linked to a file that another thread keeps swapping for a FIFO that has no writer; each run may
// take at most the time limit.
FifoSwapTally RunFifoSwaps(const std::filesystem::path& folder, unsigned long runs, unsigned timeLimitSeconds);

}  // namespace robustness
