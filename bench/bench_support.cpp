/*
 * Builds the synthetic script database the benchmarks measure, runs work in child processes to
 * time it, and condenses repeated runs into a best time and a memory peak. Work reports only
 * through its exit status, 0 for success, since a forked child's memory is not shared with the
 * parent. InChild turns any other status into the end of the whole benchmark, so the measurements
 * it returns come from successful runs.
 */
#include "bench/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/scan_queries.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_recordset.h"

using namespace vexlor::app;
using namespace vexlor::dao;

extern char** environ;

namespace bench {

std::string ScriptSource(int number, std::size_t size) {
    std::string source = "Attach \"~IEXPLORE.EXE~Main Window\"\r\n";
    while (source.size() < size) {
        source += "    v = ComboText(\"Country \xE9\")\t' script " + std::to_string(number) + "\r\n";
    }
    // The loop stops at or past size, so this cuts the last line to land on the exact byte count;
    // a size below the first line's length cuts that line too.
    source.resize(size);
    return source;
}

std::string ScriptName(int number, int scripts) {
    // 7919 is prime, so names stay distinct unless scripts is a multiple of it. With 20000
    // scripts, numbers 1, 2 and 3 give 7919, 15838 and 3757. The product is widened because it
    // passes the range of a 32-bit int above number 271181.
    return "Script " + std::to_string((static_cast<long long>(number) * 7919) % scripts);
}

vexlor::mkmdb::Database LargeScriptsDatabase(vexlor::mkmdb::JetVersion version, int scripts, std::size_t size) {
    using vexlor::mkmdb::ColumnType;
    vexlor::mkmdb::Database database;
    database.version = version;
    vexlor::mkmdb::Table scriptTable{
        "ZV_SCRIPT", {{"ZV_NAME", ColumnType::Text, 64}, {"CURRENT_VERSION", ColumnType::Long}}, {}};
    vexlor::mkmdb::Table sources{
        "ZV_SCRIPT_SOURCE",
        {{"ZV_NAME", ColumnType::Text, 64}, {"ZV_VERSION", ColumnType::Long}, {"SOURCE_CODE", ColumnType::Memo}},
        {}};
    for (int i = 0; i < scripts; ++i) {
        const std::string name = ScriptName(i, scripts);
        scriptTable.rows.push_back({name, 1});
        // The version 1 here matches CURRENT_VERSION in the row above, which pairs each script
        // with its text.
        sources.rows.push_back({name, 1, ScriptSource(i, size)});
    }
    vexlor::mkmdb::Table aliases{"ZV_MAP_ATTACH_ALIAS",
                                 {{"ATTACH_NAME", ColumnType::Text}, {"MODULE", ColumnType::Text}},
                                 {{std::string("Browser"), std::string("IEXPLORE.EXE")}}};
    vexlor::mkmdb::Table system{"ZV_DTLSYSTEM",
                                {{"CS", ColumnType::Long},
                                 {"SCHEMA_VERSION", ColumnType::Integer},
                                 {"DPU", ColumnType::Long},
                                 {"RTU", ColumnType::Long}},
                                {{1, 45, 0, 0}}};
    database.tables = {std::move(scriptTable), std::move(sources), std::move(aliases), std::move(system)};
    return database;
}

Measurement InChild(int (*work)(const void* context), const void* context) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips the exit handlers and stdio buffers copied from the parent, whose pending
        // output would otherwise print twice.
        _exit(work(context));
    }
    int status = 0;
    rusage usage{};
    // The usage also covers descendants the child has waited for, so a program started by
    // RunQuietly inside the work counts towards the peak.
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: a measured run failed (status %d)\n", status);
        std::exit(1);
    }
    return Measurement{seconds, usage.ru_maxrss};
}

int RunQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = argv;
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    // Inherited variables follow the extra ones, so a lookup that takes the first match finds the
    // extra value.
    std::vector<std::string> environment = extraEnvironment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> variables;
    for (std::string& variable : environment) {
        variables.push_back(variable.data());
    }
    variables.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Measurement Best(const std::vector<Measurement>& runs) {
    // Needs at least one run, as an empty list has no minimum to dereference; ParseOptions keeps
    // the run count at 1 or more.
    return *std::min_element(runs.begin(), runs.end(),
                             [](const Measurement& a, const Measurement& b) { return a.seconds < b.seconds; });
}

long PeakKilobytes(const std::vector<Measurement>& runs) {
    long peak = 0;
    for (const Measurement& run : runs) {
        peak = std::max(peak, run.maxResidentKilobytes);
    }
    return peak;
}

int ReadEveryScript(const std::string& path, int expected) {
    try {
        CDaoDatabase database;
        database.Open(path, false, false, "");
        CDaoRecordset scripts(&database);
        scripts.Open(dbOpenSnapshot, kScriptsSql, dbReadOnly);
        int count = 0;
        std::size_t bytes = 0;
        while (!scripts.IsEOF()) {
            COleVariant name = scripts.GetFieldValue("[ZV_NAME]");
            COleVariant source = scripts.GetFieldValue("[SOURCE_CODE]");
            name.ChangeType(VT_BSTR);
            source.ChangeType(VT_BSTR);
            bytes += name.Text().size() + source.Text().size();
            ++count;
            scripts.MoveNext();
        }
        // A matching count is not enough: with an expected count of 0 no bytes are read, and the
        // result is 1.
        return count == expected && bytes > 0 ? 0 : 1;
    } catch (const CDaoException&) {
        return 1;
    }
}

double Megabytes(double bytes) {
    // Binary megabytes: 102400000 bytes, the default 20000 scripts of 5120, give about 97.7.
    return bytes / (1024.0 * 1024.0);
}

}  // namespace bench
