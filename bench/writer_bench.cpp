// Times mkmdb on a large Trelvo database: 20,000 scripts of 5 KB each, in both file formats.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "tools/mkmdb/jet_writer.h"

namespace {

constexpr int kScripts = 20000;
// 5,120 bytes; with kScripts this makes 102,400,000 bytes of script text for each format.
constexpr std::size_t kScriptSize = std::size_t{5} * 1024;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    const auto path = std::filesystem::temp_directory_path() / "vexlor-bench-writer.mdb";
    // Both formats are written to the one path, so a single remove after the loop clears it.
    for (const auto& [label, version] :
         {std::pair{"Jet3", vexlor::mkmdb::JetVersion::Jet3}, std::pair{"Jet4", vexlor::mkmdb::JetVersion::Jet4}}) {
        const vexlor::mkmdb::Database database = bench::LargeScriptsDatabase(version, kScripts, kScriptSize);
        // Started after the database is built in memory, so that only the writing is timed; the
        // time is read before printf prints.
        const auto start = std::chrono::steady_clock::now();
        vexlor::mkmdb::WriteDatabase(database, path.string());
        std::printf("%s: %d scripts of %zu bytes written in %.2f s (%.1f MB)\n", label, kScripts, kScriptSize,
                    SecondsSince(start), static_cast<double>(std::filesystem::file_size(path)) / 1e6);
    }
    std::filesystem::remove(path);
    return 0;
}
