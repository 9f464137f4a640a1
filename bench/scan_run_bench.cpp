// Times the whole program (validation, queries, scan, report) on a 20,000-script database against the
// engine reading the same scripts and against mdb-export of ZV_SCRIPT_SOURCE, on the same file, and
// measures the program's peak memory. Targets: the whole run at most 1.0 x mdb-export; peak memory
// under 64 MB plus the largest script.
//
//   bench_scan_run [--scripts N] [--size BYTES] [--jet3] [--runs N] [--keep FILE]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/bench_support.h"

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv, "bench_scan_run");
    const std::string path = bench::WriteBenchDatabase(options, "bench_scan_run.mdb");
    const std::string report = (std::filesystem::temp_directory_path() / "bench_scan_run.txt").string();

    std::vector<bench::Measurement> program;
    std::vector<bench::Measurement> engine;
    std::vector<bench::Measurement> exporter;
    for (int run = 0; run < options.runs; ++run) {
        program.push_back(bench::InChild([&] {
            return bench::RunQuietly({VEXLOR_BINARY, "-a", path, "-r", report}, {"VEXLOR_FRONT_END=console"});
        }));
        engine.push_back(bench::InChild([&] { return bench::ReadEveryScript(path, options.scripts); }));
        exporter.push_back(bench::InChild([&] { return bench::RunQuietly({"mdb-export", path, "ZV_SCRIPT_SOURCE"}); }));
        std::printf("run %d: vexlor %.3f s, engine read %.3f s, mdb-export %.3f s\n", run + 1, program.back().seconds,
                    engine.back().seconds, exporter.back().seconds);
    }
    const double source = static_cast<double>(options.scripts) * static_cast<double>(options.size);
    const bench::Measurement bestProgram = bench::Best(program);
    const bench::Measurement bestEngine = bench::Best(engine);
    const bench::Measurement bestExport = bench::Best(exporter);
    std::printf("whole run: %.3f s, %.0f scripts/s, %.1f MB/s of source\n", bestProgram.seconds,
                options.scripts / bestProgram.seconds, bench::Megabytes(source) / bestProgram.seconds);
    std::printf("ratio to mdb-export: %.2f (target <= 1.00); to the engine read alone: %.2f\n",
                bestProgram.seconds / bestExport.seconds, bestProgram.seconds / bestEngine.seconds);
    std::printf("peak memory of the run: %.1f MB (target < 64 MB + the largest script, %.3f MB)\n",
                static_cast<double>(bench::PeakKilobytes(program)) / 1024.0,
                bench::Megabytes(static_cast<double>(options.size)));
    std::filesystem::remove(report);
    bench::RemoveUnlessKept(options, path);
    return 0;
}
