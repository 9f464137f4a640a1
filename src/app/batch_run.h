#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CScanCommandLineInfo;

// One database of a batch and how its run ended.
struct BatchJob {
    std::string database;
    std::string report;
    int exitCode = -1;  // of its run; -1 when it could not be started
};

// The jobs of the databases, each with its report in the folder: the database's file name with .txt,
// and -2, -3 ... before the extension for a name that an earlier database of the batch has already.
std::vector<BatchJob> PlanBatch(const std::vector<std::string>& databases, const std::string& folder);

// The arguments that scan the job's database as a run of its own of the program, with the options of
// the batch's command line; the run always tells findings by its exit code (2).
std::vector<std::string> BatchRunArguments(const std::string& program, const BatchJob& job,
                                           const CScanCommandLineInfo& commandLine);

// The summary: one line per database with its report and its ending, in columns under a heading.
std::string BatchSummary(const std::vector<BatchJob>& jobs);

// The exit code of the batch, that of its worst ending: a failed run (1, or what ended it) before
// findings (2, only with --fail-on-findings) before a clean one (0).
int BatchExitCode(const std::vector<BatchJob>& jobs, bool failOnFindings);

// Runs every database of the command line's batch as a run of the program, --jobs at a time (default
// the processors, at most 8), then writes the summary to out; the batch's exit code.
int RunBatch(const CScanCommandLineInfo& commandLine, std::ostream& out);
