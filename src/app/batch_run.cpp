/*
 * Scans several databases by running this program once for each as a child process, then merges
 * the exit codes and report totals into one table and one exit code. RunBatch plans the jobs
 * first, so that a clash of report names ends the batch before any child starts. A pool of threads
 * then takes jobs by a shared index; each thread writes only to the job it took, and the table is
 * built after all are joined, so the jobs need no lock. A shared flag carries a stop from one
 * thread to the others.
 */
#include "app/batch_run.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <ostream>
#include <thread>

#include "app/scan_command_line_info.h"
#include "platform/framework/interrupt_requests.h"
#include "platform/framework/os_file.h"
#include "platform/framework/process.h"
#include "report/text_report.h"

namespace vexlor::app {

using framework::ChildProcess;
using framework::InterruptRequestCount;
using framework::OsClose;
using framework::OsFileStatus;
using framework::OsOpenBytesForReading;
using framework::OsReadAt;
using framework::OsStatusOfFile;
using framework::OwnProgramPath;
using framework::SetEnvironmentVariableForChildren;
using report::TotalsOfTextReport;
using scanner::ScanCounterSet;

namespace {

constexpr unsigned kMostJobs = 8;
constexpr int kFindings = 2;

const char* EndingOf(int exitCode) {
    switch (exitCode) {
    case 0:
        return "done";
    case 1:
        return "failed";
    case kFindings:
        return "findings";
    case BatchJob::kNotStarted:
        return "not started";
    case BatchJob::kStoppedBeforeIt:
        return "not scanned: stopped";
    default:
        return "interrupted";
    }
}

// How bad an ending is: the higher, the worse. A database the batch did not reach after a cancel or
// quit request ends as a single run stopped before its database was opened does.
int Severity(int exitCode) {
    switch (exitCode) {
    case 0:
    case BatchJob::kStoppedBeforeIt:
        return 0;
    case kFindings:
        return 1;
    case 1:
        return 2;
    // kNotStarted ranks here too, beside the codes of interrupted runs, and so outweighs a failed
    // run.
    default:
        return 3;
    }
}

// The keywords of the command line, from their tab-separated form.
std::vector<std::string> Keywords(const std::string& keywordText) {
    std::vector<std::string> keywords;
    std::size_t start = 0;
    // Each tab opens a keyword that runs to the next tab or the end: "\tabc\tde" gives "abc" and
    // "de". After the last keyword start is npos, from where find meets nothing and the loop ends.
    while ((start = keywordText.find('\t', start)) != std::string::npos) {
        const std::size_t end = keywordText.find('\t', start + 1);
        keywords.push_back(keywordText.substr(start + 1, end == std::string::npos ? end : end - start - 1));
        start = end;
    }
    return keywords;
}

// Each width must be at least the size of its cell, or the unsigned subtraction wraps. A "-" in a
// column 8 wide gets 8 - 1 + 2 = 9 spaces; the last cell gets none, so lines do not end in blanks.
void AppendColumns(std::string& table, const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        table += cells[i];
        if (i + 1 < cells.size()) {
            table += std::string(widths[i] - cells[i].size() + 2, ' ');
        }
    }
    table += '\n';
}

}  // namespace

// The totals at the end of a run's text report; none when the run wrote none. A report that is not a
// regular file (a FIFO, /dev/stdout) is not read back.
std::optional<ScanCounterSet> TotalsOfReport(const std::string& report) {
    // The five totals and the closing line fit in far fewer bytes than this.
    constexpr std::uint64_t kEndBytes = 4096;
    const int file = OsOpenBytesForReading(report);
    if (file < 0) {
        return std::nullopt;
    }
    OsFileStatus status;
    std::optional<ScanCounterSet> totals;
    if (OsStatusOfFile(file, status) && status.isRegular) {
        // Only the tail is read: a report of 10,000 bytes is read from 5,904 on, one of 1,000
        // bytes from 0.
        const std::uint64_t start = status.size > kEndBytes ? status.size - kEndBytes : 0;
        std::string end(static_cast<std::size_t>(status.size - start), '\0');
        const long long read = OsReadAt(file, end.data(), end.size(), start);
        if (read >= 0) {
            // Drops the NUL bytes the buffer was filled with beyond what was read.
            end.resize(static_cast<std::size_t>(read));
            totals = TotalsOfTextReport(end);
        }
    }
    OsClose(file);
    return totals;
}

// Runs the job's database as a run of its own; a request while it runs asks it to quit.
void RunJob(BatchJob& job, const std::vector<std::string>& arguments, unsigned requestsAtStart,
            std::atomic<bool>& stopped) {
    auto started = ChildProcess::Start(arguments);
    auto* child = std::get_if<ChildProcess>(&started);
    // The job keeps the kNotStarted that PlanBatch gave it, and has no totals.
    if (child == nullptr) {
        return;
    }
    bool asked = false;
    // Waits in short steps, so that this one thread notices both the child's end and a request to
    // stop. After asking the child to quit it goes on waiting, so that the job still gets the
    // child's own exit code.
    for (;;) {
        if (const std::optional<int> status = child->WaitFor(std::chrono::milliseconds(50))) {
            job.exitCode = *status;
            break;
        }
        // The count is compared with the one from the batch's start, so earlier requests do not
        // matter. Setting stopped makes the other threads quit their children as well; asked keeps
        // the request to one per child.
        if (!asked && (stopped || InterruptRequestCount() != requestsAtStart)) {
            stopped = true;
            child->RequestQuit();
            asked = true;
        }
    }
    job.totals = TotalsOfReport(job.report);
}

std::vector<BatchJob> PlanBatch(const std::vector<std::string>& databases, const std::string& folder) {
    std::vector<BatchJob> jobs;
    std::map<std::string, std::string> databaseOfReport;
    for (const std::string& database : databases) {
        const std::string report =
            (std::filesystem::path(folder) / (std::filesystem::path(database).stem().string() + ".txt")).string();
        // When the report is already in the map, emplace leaves the entry as it is, so earlier
        // names the database that claimed it first.
        if (const auto [earlier, added] = databaseOfReport.emplace(report, database); !added) {
            std::string message = "The databases '";
            message.append(earlier->second).append("' and '").append(database);
            message.append("' would both write the report '").append(report);
            message.append("'; scan them in batches of their own or give one another name.");
            throw BatchPlanError(message);
        }
        jobs.push_back({database, report, BatchJob::kNotStarted, std::nullopt});
    }
    return jobs;
}

std::vector<std::string> BatchRunArguments(const std::string& program, const BatchJob& job,
                                           const CScanCommandLineInfo& commandLine) {
    // The values are attached to their options, so that a path that begins with a minus sign stays a value.
    std::vector<std::string> arguments{program, "-a" + job.database, "-r" + job.report};
    for (const std::string& keyword : Keywords(commandLine.m_strKeywords)) {
        arguments.push_back("-k" + keyword);
    }
    // Only the presence of the option is passed on, not the path given with it; the same holds for
    // SARIF below.
    if (commandLine.m_strJsonPath) {
        arguments.emplace_back("--json");
    }
    if (commandLine.m_strSarifPath) {
        arguments.emplace_back("--sarif");
    }
    // --fail-on-findings is passed even if the batch was not given it, so that the table can show
    // findings; BatchExitCode then decides whether they count.
    for (const char* option : {"--quiet", "--no-viewer", "--fail-on-findings"}) {
        arguments.emplace_back(option);
    }
    return arguments;
}

std::string BatchSummary(const std::vector<BatchJob>& jobs) {
    std::vector<std::vector<std::string>> rows{{"Database", "Scripts", "Suspect", "Findings", "Ending"}};
    for (const BatchJob& job : jobs) {
        const auto count = [&](std::int32_t ScanCounterSet::*counter) {
            return job.totals ? std::to_string((*job.totals).*counter) : std::string("-");
        };
        // The first operand is widened, so the whole sum is computed in long long and three large
        // 32-bit counters cannot overflow it.
        const std::string findings = job.totals ? std::to_string(static_cast<long long>(job.totals->MappedAttaches) +
                                                                 job.totals->RawAttaches + job.totals->SuspectOthers)
                                                : std::string("-");
        rows.push_back({job.database, count(&ScanCounterSet::ScriptsScanned),
                        count(&ScanCounterSet::ScriptsWithSuspectAttach), findings, EndingOf(job.exitCode)});
    }
    // The heading row is measured with the others, which gives AppendColumns the widths it
    // requires.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string table;
    for (const auto& row : rows) {
        AppendColumns(table, row, widths);
    }
    return table;
}

// Returns the code of the worst ending, the first one among equals. Codes 0, 2 and 1 give 1, as a
// failure outweighs findings; 0 and 2 give 2 with failOnFindings and 0 without. kNotStarted is no
// exit code of a run and becomes 1.
int BatchExitCode(const std::vector<BatchJob>& jobs, bool failOnFindings) {
    int worst = 0;
    for (const BatchJob& job : jobs) {
        const int code = job.exitCode == kFindings && !failOnFindings ? 0 : job.exitCode;
        if (Severity(code) > Severity(worst)) {
            worst = code;
        }
    }
    return worst == BatchJob::kNotStarted ? 1 : std::max(worst, 0);
}

// Shares the processors among the runs but never exceeds scanThreads: 16 processors, 4 jobs and a
// setting of 8 give 4 threads. With 4 processors and 8 jobs the share is 0, which is raised to 1.
int ScanThreadsPerRun(int scanThreads, unsigned jobs, unsigned processors) {
    const int share = static_cast<int>(processors / std::max(1U, jobs));
    return std::max(1, std::min(scanThreads, share));
}

int RunBatch(const CScanCommandLineInfo& commandLine, int scanThreads, std::ostream& out, std::ostream& err) {
    // Read before the planning, so that a request made during it already stops the batch.
    const unsigned requestsAtStart = InterruptRequestCount();
    const std::string folder = commandLine.m_strReport.empty() ? "." : commandLine.m_strReport;
    std::vector<BatchJob> jobs;
    try {
        jobs = PlanBatch(commandLine.m_batchDatabases, folder);
    } catch (const BatchPlanError& error) {
        err << "Vexlor: " << error.what() << '\n';
        return 1;
    }
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    // The error code is tested and not the return value, which is false as well when the folder
    // already exists.
    if (folderError) {
        err << "Vexlor: The report folder '" << folder << "' cannot be created: " << folderError.message() << ".\n";
        return 1;
    }
    const std::string program = OwnProgramPath();
    const unsigned processors = std::max(1U, std::thread::hardware_concurrency());
    // kMostJobs limits only the default; a number given on the command line is taken as it is.
    const unsigned jobCount =
        commandLine.m_nJobs ? static_cast<unsigned>(*commandLine.m_nJobs) : std::min(processors, kMostJobs);
    // Set before any thread starts; every run reads it as its ScanThreads setting.
    SetEnvironmentVariableForChildren(
        "VEXLOR_SCAN_THREADS",
        std::to_string(ScanThreadsPerRun(scanThreads, std::min<std::size_t>(jobCount, jobs.size()), processors)));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    const auto work = [&] {
        // The atomic increment hands each index to one thread only; a thread ends when its index
        // is past the last job.
        for (std::size_t index = next++; index < jobs.size(); index = next++) {
            // After a stop the loop still goes through the remaining jobs to mark them, as one
            // left at kNotStarted would turn the batch's exit code into a failure.
            if (stopped || InterruptRequestCount() != requestsAtStart) {
                stopped = true;
                jobs[index].exitCode = BatchJob::kStoppedBeforeIt;
            } else if (!program.empty()) {
                RunJob(jobs[index], BatchRunArguments(program, jobs[index], commandLine), requestsAtStart, stopped);
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::min<std::size_t>(jobCount, jobs.size()); ++i) {
        workers.emplace_back(work);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    out << BatchSummary(jobs) << std::flush;
    return BatchExitCode(jobs, commandLine.m_bFailOnFindings);
}

}  // namespace vexlor::app
