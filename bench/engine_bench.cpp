// Times the engine reading every current script of a 20,000-script database (about 5 KB each) against
// mdb-export of the same source table on the same file, and measures the engine's peak memory.
// Targets: engine time at most 0.8 x mdb-export, peak resident memory under 64 MB.
//
//   bench_engine [--scripts N] [--size BYTES] [--jet3] [--runs N] [--keep FILE]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_recordset.h"
#include "tests/platform/dao/scan_queries.h"
#include "tools/mkmdb/jet_writer.h"

extern char** environ;

namespace {

struct Options {
    int scripts = 20000;
    std::size_t size = 5 * 1024;
    mkmdb::JetVersion version = mkmdb::JetVersion::Jet4;
    int runs = 3;
    std::string keep;
};

struct Measurement {
    double seconds = 0;
    long maxResidentKilobytes = 0;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--scripts" && i + 1 < argc) {
            options.scripts = std::atoi(argv[++i]);
        } else if (option == "--size" && i + 1 < argc) {
            options.size = static_cast<std::size_t>(std::atol(argv[++i]));
        } else if (option == "--jet3") {
            options.version = mkmdb::JetVersion::Jet3;
        } else if (option == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--keep" && i + 1 < argc) {
            options.keep = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_engine [--scripts N] [--size BYTES] [--jet3] [--runs N] [--keep FILE]\n");
            std::exit(2);
        }
    }
    return options;
}

std::string ScriptSource(int number, std::size_t size) {
    std::string source = "Attach \"~IEXPLORE.EXE~Main Window\"\r\n";
    while (source.size() < size) {
        source += "    v = ComboText(\"Country \xE9\")\t' script " + std::to_string(number) + "\r\n";
    }
    source.resize(size);
    return source;
}

// Names in an order unlike the rows' order, so that the engine really sorts.
void WriteDatabase(const Options& options, const std::string& path) {
    mkmdb::Database database;
    database.version = options.version;
    mkmdb::Table scripts{
        "ZV_SCRIPT", {{"ZV_NAME", mkmdb::ColumnType::Text, 64}, {"CURRENT_VERSION", mkmdb::ColumnType::Long}}, {}};
    mkmdb::Table sources{"ZV_SCRIPT_SOURCE",
                         {{"ZV_NAME", mkmdb::ColumnType::Text, 64},
                          {"ZV_VERSION", mkmdb::ColumnType::Long},
                          {"SOURCE_CODE", mkmdb::ColumnType::Memo}},
                         {}};
    for (int i = 0; i < options.scripts; ++i) {
        const std::string name = "Script " + std::to_string((i * 7919) % options.scripts);
        scripts.rows.push_back({name, 1});
        sources.rows.push_back({name, 1, ScriptSource(i, options.size)});
    }
    database.tables = {std::move(scripts), std::move(sources)};
    mkmdb::WriteDatabase(database, path);
}

// Runs work in a child process and returns its wall time and peak memory.
template <typename Work>
Measurement InChild(Work work) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        _exit(work());
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_engine: a measured run failed (status %d)\n", status);
        std::exit(1);
    }
    return Measurement{seconds, usage.ru_maxrss};
}

int ReadEveryScript(const std::string& path, int expected) {
    try {
        CDaoDatabase database;
        database.Open(path, false, false, "");
        CDaoRecordset scripts(&database);
        scripts.Open(dbOpenSnapshot, dao_test::kScriptsQuery, dbReadOnly);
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
        return count == expected && bytes > 0 ? 0 : 1;
    } catch (const CDaoException&) {
        return 1;
    }
}

int RunMdbExport(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "mdb-export";
    std::string table = "ZV_SCRIPT_SOURCE";
    std::string file = path;
    char* arguments[] = {program.data(), file.data(), table.data(), nullptr};
    pid_t exporter = 0;
    if (posix_spawnp(&exporter, "mdb-export", &actions, nullptr, arguments, environ) != 0) {
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(exporter, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

Measurement Best(const std::vector<Measurement>& runs) {
    return *std::min_element(runs.begin(), runs.end(),
                             [](const Measurement& a, const Measurement& b) { return a.seconds < b.seconds; });
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    const std::string path =
        options.keep.empty() ? (std::filesystem::temp_directory_path() / "bench_engine.mdb").string() : options.keep;
    InChild([&] {
        WriteDatabase(options, path);
        return 0;
    });
    std::printf("database: %s, %d scripts of %zu bytes, %s, %.1f MB\n", path.c_str(), options.scripts, options.size,
                options.version == mkmdb::JetVersion::Jet3 ? "Jet3" : "Jet4",
                static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0));

    std::vector<Measurement> engine;
    std::vector<Measurement> exporter;
    for (int run = 0; run < options.runs; ++run) {
        engine.push_back(InChild([&] { return ReadEveryScript(path, options.scripts); }));
        exporter.push_back(InChild([&] { return RunMdbExport(path); }));
        std::printf("run %d: engine %.3f s, mdb-export %.3f s\n", run + 1, engine.back().seconds,
                    exporter.back().seconds);
    }
    const Measurement bestEngine = Best(engine);
    const Measurement bestExport = Best(exporter);
    const double ratio = bestEngine.seconds / bestExport.seconds;
    long peak = 0;
    for (const Measurement& measurement : engine) {
        peak = std::max(peak, measurement.maxResidentKilobytes);
    }
    std::printf("best: engine %.3f s, mdb-export %.3f s, ratio %.2f (target <= 0.80)\n", bestEngine.seconds,
                bestExport.seconds, ratio);
    std::printf("engine peak memory: %.1f MB (target < 64 MB)\n", static_cast<double>(peak) / 1024.0);
    if (options.keep.empty()) {
        std::filesystem::remove(path);
    }
    return 0;
}
