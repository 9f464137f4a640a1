// Times the whole program (validation, queries, scan, report) on a 20,000-script database, scanning on
// one thread and on eight, against the engine reading the same scripts, against mdb-export of
// ZV_SCRIPT_SOURCE and against cat of the file into a pipe (the floor: reading its bytes), and measures
// the program's peak memory. Targets: the whole run at most 1.0 x mdb-export and, with eight threads,
// 0.5 x cat; peak memory under 64 MB plus the largest script per thread.
//
//   bench_scan_run [--scripts N] [--size BYTES] [--jet3] [--runs N] [--keep FILE]
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_options.h"
#include "bench/bench_support.h"

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv, "bench_scan_run");
    const std::string path = bench::WriteBenchDatabase(options, "bench_scan_run.mdb");
    const std::string report = (std::filesystem::temp_directory_path() / "bench_scan_run.txt").string();

    const auto runProgram = [&](const char* threads) {
        return bench::InChild([&] {
            return bench::RunQuietly({VEXLOR_BINARY, "-a", path, "-r", report},
                                     {"VEXLOR_FRONT_END=console", std::string("VEXLOR_SCAN_THREADS=") + threads});
        });
    };
    std::vector<bench::Measurement> oneThread;
    std::vector<bench::Measurement> eightThreads;
    std::vector<bench::Measurement> engine;
    std::vector<bench::Measurement> exporter;
    std::vector<bench::Measurement> cat;
    for (int run = 0; run < options.runs; ++run) {
        oneThread.push_back(runProgram("1"));
        eightThreads.push_back(runProgram("8"));
        engine.push_back(bench::InChild([&] { return bench::ReadEveryScript(path, options.scripts); }));
        exporter.push_back(bench::InChild([&] { return bench::RunQuietly({"mdb-export", path, "ZV_SCRIPT_SOURCE"}); }));
        // Into a pipe: cat into /dev/null copies nothing (the kernel passes the file over).
        cat.push_back(bench::InChild([&] { return bench::RunQuietly({"sh", "-c", "cat \"$0\" | wc -c", path}); }));
        std::printf(
            "run %d: vexlor %.3f s on 1 thread, %.3f s on 8; engine read %.3f s, mdb-export %.3f s, cat %.3f s\n",
            run + 1, oneThread.back().seconds, eightThreads.back().seconds, engine.back().seconds,
            exporter.back().seconds, cat.back().seconds);
    }
    const double source = static_cast<double>(options.scripts) * static_cast<double>(options.size);
    const bench::Measurement bestEngine = bench::Best(engine);
    const bench::Measurement bestExport = bench::Best(exporter);
    const bench::Measurement bestCat = bench::Best(cat);
    std::printf("cat of the file (%.0f MB): %.3f s\n",
                bench::Megabytes(static_cast<double>(std::filesystem::file_size(path))), bestCat.seconds);
    for (const auto& [threads, runs] : {std::pair{1, &oneThread}, std::pair{8, &eightThreads}}) {
        const bench::Measurement best = bench::Best(*runs);
        std::printf("whole run on %d thread%s: %.3f s, %.0f scripts/s, %.1f MB/s of source, peak memory %.1f MB\n",
                    threads, threads == 1 ? "" : "s", best.seconds, options.scripts / best.seconds,
                    bench::Megabytes(source) / best.seconds, static_cast<double>(bench::PeakKilobytes(*runs)) / 1024.0);
        std::printf("  ratio to cat: %.2f%s; to mdb-export: %.2f (target <= 1.00); to the engine read alone: %.2f\n",
                    best.seconds / bestCat.seconds, threads == 8 ? " (target <= 0.50)" : "",
                    best.seconds / bestExport.seconds, best.seconds / bestEngine.seconds);
    }
    std::printf("peak memory target: < 64 MB + the largest script (%.3f MB) per thread\n",
                bench::Megabytes(static_cast<double>(options.size)));
    std::filesystem::remove(report);
    bench::RemoveUnlessKept(options, path);
    return 0;
}
