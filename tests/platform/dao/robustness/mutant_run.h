#pragma once

#include <cstddef>
#include <optional>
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
    SilentLoss,       // a table read without an error gave fewer rows than the sound file's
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

// What reading a database gave: the engine errors met, and the rows of each named table (nothing for
// a table whose read ended in an error).
struct DatabaseRead {
    int errors = 0;
    std::vector<std::optional<std::size_t>> rows;
};

// Opens the file through the engine in a child process with a time and memory limit and reads every
// named table whole (all rows, every value, long values included); for a Trelvo database also runs
// the queries of the scan. The child's output goes to the null device. soundRows, when given, holds
// the rows of each table in the sound file: a table that reads without an error but with fewer rows
// is a silent loss.
RunResult RunMutant(const std::string& path, const std::vector<std::string>& tables, bool trelvo, const Limits& limits,
                    const std::vector<std::size_t>* soundRows);

// The same reading in this process, for replaying one file under a debugger and for the sound files.
DatabaseRead ReadDatabase(const std::string& path, const std::vector<std::string>& tables, bool trelvo);

}  // namespace robustness
