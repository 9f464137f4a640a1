#pragma once

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scanner/scan_state.h"

namespace vexlor::app {

class CScanCommandLineInfo;

// One database of a batch and how its run ended.
struct BatchJob {
    static constexpr int kNotStarted = -1;       // it could not be started
    static constexpr int kStoppedBeforeIt = -2;  // a cancel or quit request stopped the batch before it

    std::string database;
    std::string report;
    int exitCode = kNotStarted;                     // of its run
    std::optional<scanner::ScanCounterSet> totals;  // read back from its report, when the run wrote them
};

// A batch that cannot start, and why.
class BatchPlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The jobs of the databases, each with its report in the folder: the database's file name with .txt.
// Two databases of one file name would write one report: BatchPlanError, before anything starts.
std::vector<BatchJob> PlanBatch(const std::vector<std::string>& databases, const std::string& folder);

// The arguments that scan the job's database as a run of its own of the program, with the options of
// the batch's command line; the run always tells findings by its exit code (2).
std::vector<std::string> BatchRunArguments(const std::string& program, const BatchJob& job,
                                           const CScanCommandLineInfo& commandLine);

// The summary: one line per database with the scripts scanned, the scripts with suspect attaches, the
// finding lines and its ending, in columns under a heading.
std::string BatchSummary(const std::vector<BatchJob>& jobs);

// The exit code of the batch, that of its worst ending: a failed run (1, or what ended it) before
// findings (2, only with --fail-on-findings) before a clean one (0).
int BatchExitCode(const std::vector<BatchJob>& jobs, bool failOnFindings);

// The scan threads of each run of a batch: those of a single run, fewer where jobs times them would
// exceed the processors, at least one.
int ScanThreadsPerRun(int scanThreads, unsigned jobs, unsigned processors);

// Runs every database of the command line's batch as a run of the program, --jobs at a time (default
// the processors, at most 8), each with ScanThreadsPerRun of the scanThreads a single run would take,
// into the folder -r names (made when missing), then writes the summary to out; the batch's exit code. A
// cancel or quit request asks the running scans to quit and starts no more. A batch that cannot start is
// named on err, with exit code 1.
int RunBatch(const CScanCommandLineInfo& commandLine, int scanThreads, std::ostream& out, std::ostream& err);

}  // namespace vexlor::app
