#include "app/batch_run.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <ostream>
#include <set>
#include <thread>

#include "app/scan_command_line_info.h"
#include "platform/framework/process.h"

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
    case -1:
        return "not started";
    default:
        return "interrupted";
    }
}

// How bad an ending is: the higher, the worse.
int Severity(int exitCode) {
    switch (exitCode) {
    case 0:
        return 0;
    case kFindings:
        return 1;
    case 1:
        return 2;
    default:
        return 3;
    }
}

// The keywords of the command line, from their tab-separated form.
std::vector<std::string> Keywords(const std::string& keywordText) {
    std::vector<std::string> keywords;
    std::size_t start = 0;
    while ((start = keywordText.find('\t', start)) != std::string::npos) {
        const std::size_t end = keywordText.find('\t', start + 1);
        keywords.push_back(keywordText.substr(start + 1, end == std::string::npos ? end : end - start - 1));
        start = end;
    }
    return keywords;
}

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

std::vector<BatchJob> PlanBatch(const std::vector<std::string>& databases, const std::string& folder) {
    std::vector<BatchJob> jobs;
    std::set<std::string> names;
    for (const std::string& database : databases) {
        const std::string stem = std::filesystem::path(database).stem().string();
        std::string name = stem + ".txt";
        for (int suffix = 2; !names.insert(name).second; ++suffix) {
            name = stem + "-" + std::to_string(suffix) + ".txt";
        }
        jobs.push_back({database, (std::filesystem::path(folder) / name).string()});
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
    if (commandLine.m_strJsonPath) {
        arguments.emplace_back("--json");
    }
    if (commandLine.m_strSarifPath) {
        arguments.emplace_back("--sarif");
    }
    for (const char* option : {"--quiet", "--no-viewer", "--fail-on-findings"}) {
        arguments.emplace_back(option);
    }
    return arguments;
}

std::string BatchSummary(const std::vector<BatchJob>& jobs) {
    std::vector<std::vector<std::string>> rows{{"Database", "Report", "Ending"}};
    for (const BatchJob& job : jobs) {
        rows.push_back({job.database, job.report, EndingOf(job.exitCode)});
    }
    std::vector<std::size_t> widths(3, 0);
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

int BatchExitCode(const std::vector<BatchJob>& jobs, bool failOnFindings) {
    int worst = 0;
    for (const BatchJob& job : jobs) {
        const int code = job.exitCode == kFindings && !failOnFindings ? 0 : job.exitCode;
        if (Severity(code) > Severity(worst)) {
            worst = code;
        }
    }
    return worst < 0 ? 1 : worst;
}

int RunBatch(const CScanCommandLineInfo& commandLine, std::ostream& out) {
    const std::string folder = commandLine.m_strReport.empty() ? "." : commandLine.m_strReport;
    std::vector<BatchJob> jobs = PlanBatch(commandLine.m_batchDatabases, folder);
    const std::string program = OwnProgramPath();
    const unsigned processors = std::max(1U, std::thread::hardware_concurrency());
    const unsigned jobCount =
        commandLine.m_nJobs ? static_cast<unsigned>(*commandLine.m_nJobs) : std::min(processors, kMostJobs);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < jobs.size(); index = next++) {
            jobs[index].exitCode =
                program.empty() ? -1 : RunProcessAndWait(BatchRunArguments(program, jobs[index], commandLine));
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
