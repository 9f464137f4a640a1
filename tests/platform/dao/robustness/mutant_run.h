#pragma once

#include <string>
#include <vector>

namespace robustness {

// How reading one mutant ended.
enum class Outcome {
    ReadCompletely,   // every table read without an error
    CleanError,       // the engine reported an error (CDaoException) and carried on
    Crash,            // killed by a signal
    Hang,             // did not finish within the time limit
    MemoryBlowUp,     // ran out of its memory limit
    UnexpectedError,  // an exception other than the engine's
};

struct Limits {
    unsigned seconds = 10;
    unsigned long megabytes = 1024;
};

struct RunResult {
    Outcome outcome = Outcome::ReadCompletely;
    int signal = 0;
    long maxResidentKilobytes = 0;
};

// Opens the file through the engine in a child process with a time and memory limit and reads every
// named table whole (all rows, every value, long values included); for a Trelvo database also runs
// the queries of the scan. The child's output goes to the null device.
RunResult RunMutant(const std::string& path, const std::vector<std::string>& tables, bool trelvo, const Limits& limits);

// The same reading in this process, for replaying one file under a debugger; returns the errors met.
int ReadDatabase(const std::string& path, const std::vector<std::string>& tables, bool trelvo);

}  // namespace robustness
