#pragma once

// The report layer (src/report): the report writers (the text report, JSON, SARIF) and what they are
// told about a scan run. It may use the scanner's findings and counters and the framework.

#include <cstdint>
#include <optional>
#include <string>

namespace vexlor::report {

// A database error that ended the scan, with the fields the report shows.
struct DatabaseErrorInfo {
    struct Details {
        std::int32_t errorCode = 0;  // the engine's error number
        std::string source;
        std::string description;
    };

    std::int32_t scode = 0;
    std::int32_t afxDaoError = 0;
    std::optional<Details> details;
};

// How the scan loop ended: at the end of the scripts, or stopped before it; and the number of scripts
// it was to scan, once they were counted.
struct ScanEnding {
    enum class Stop { DatabaseError, Cancelled, QuitRequest };

    std::optional<Stop> stop;                        // empty when the loop reached the end of the scripts
    std::optional<std::int32_t> scriptCount;         // empty when the scan stopped before they were counted
    std::optional<DatabaseErrorInfo> databaseError;  // the error of a scan that one ended
    bool cancelled = false;  // the user cancelled, also when a database error came after the cancel
};

// The sentence that takes the place of the verdict and of "The scan is completed." when the scan
// stopped: why, and how many scripts of how many it scanned, for example "The scan stopped after a
// database error: 0 of 14 scripts were scanned. Scripts that were not scanned may need attention."
// Without a count of the scripts it says only how many were scanned.
std::string StoppedScanSentence(ScanEnding::Stop stop, std::optional<std::int32_t> scriptCount,
                                std::int32_t scriptsScanned);

}  // namespace vexlor::report
