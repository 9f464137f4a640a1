// Times the engine reading every current script of a 20,000-script database (about 5 KB each) against
// mdb-export of the same source table on the same file, and measures the engine's peak memory.
// Targets: engine time at most 0.8 x mdb-export, peak resident memory under 64 MB.
//
//   bench_engine [--scripts N] [--size BYTES] [--jet3] [--runs N] [--keep FILE]
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/bench_support.h"

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv, "bench_engine");
    const std::string path = bench::WriteBenchDatabase(options, "bench_engine.mdb");

    std::vector<bench::Measurement> engine;
    std::vector<bench::Measurement> exporter;
    for (int run = 0; run < options.runs; ++run) {
        engine.push_back(bench::InChild([&] { return bench::ReadEveryScript(path, options.scripts); }));
        exporter.push_back(bench::InChild([&] { return bench::RunQuietly({"mdb-export", path, "ZV_SCRIPT_SOURCE"}); }));
        std::printf("run %d: engine %.3f s, mdb-export %.3f s\n", run + 1, engine.back().seconds,
                    exporter.back().seconds);
    }
    const bench::Measurement bestEngine = bench::Best(engine);
    const bench::Measurement bestExport = bench::Best(exporter);
    std::printf("best: engine %.3f s, mdb-export %.3f s, ratio %.2f (target <= 0.80)\n", bestEngine.seconds,
                bestExport.seconds, bestEngine.seconds / bestExport.seconds);
    std::printf("engine peak memory: %.1f MB (target < 64 MB)\n",
                static_cast<double>(bench::PeakKilobytes(engine)) / 1024.0);
    bench::RemoveUnlessKept(options, path);
    return 0;
}
