/*
 * Turns a benchmark's command line into settings, writes the database those settings describe, and
 * deletes it after the measurements. The keep path decides both ends: when empty, the file goes
 * into the temporary folder and is removed; when set, it is written there and left. A failure
 * while writing ends the benchmark.
 */
#include "bench/bench_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_support.h"

namespace bench {

Options ParseOptions(int argc, char** argv, const char* program) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that comes last without its value fails this test and falls through to the
        // usage message and exit code 2. A value that is not a number becomes 0 in atoi, then 1.
        if (option == "--scripts" && i + 1 < argc) {
            options.scripts = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--size" && i + 1 < argc) {
            options.size = static_cast<std::size_t>(std::atol(argv[++i]));
        } else if (option == "--jet3") {
            options.version = vexlor::mkmdb::JetVersion::Jet3;
        } else if (option == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--keep" && i + 1 < argc) {
            options.keep = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--scripts N] [--size BYTES] [--jet3] [--runs N] [--keep FILE]\n", program);
            std::exit(2);
        }
    }
    return options;
}

std::string WriteBenchDatabase(const Options& options, const char* defaultName) {
    const std::string path =
        options.keep.empty() ? (std::filesystem::temp_directory_path() / defaultName).string() : options.keep;
    InChild([&] {
        vexlor::mkmdb::WriteDatabase(LargeScriptsDatabase(options.version, options.scripts, options.size), path);
        return 0;
    });
    std::printf("database: %s, %d scripts of %zu bytes, %s, %.1f MB\n", path.c_str(), options.scripts, options.size,
                options.version == vexlor::mkmdb::JetVersion::Jet3 ? "Jet3" : "Jet4",
                Megabytes(static_cast<double>(std::filesystem::file_size(path))));
    return path;
}

void RemoveUnlessKept(const Options& options, const std::string& path) {
    if (options.keep.empty()) {
        std::filesystem::remove(path);
    }
}

}  // namespace bench
