// Times mkmdb on a large Trelvo database: 20,000 scripts of 5 KB each, in both file formats.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/mkmdb/jet_writer.h"

namespace {

constexpr int kScripts = 20000;
constexpr std::size_t kScriptSize = 5 * 1024;

std::string ScriptSource(int number) {
    const std::string line = "    v = ComboText(\"Country\")\t' script " + std::to_string(number) + "\r\n";
    std::string source = "Attach \"~IEXPLORE.EXE~Main Window\"\r\n";
    while (source.size() < kScriptSize) {
        source += line;
    }
    source.resize(kScriptSize);
    return source;
}

mkmdb::Database LargeDatabase(mkmdb::JetVersion version) {
    mkmdb::Database database;
    database.version = version;
    mkmdb::Table scripts{
        "ZV_SCRIPT", {{"ZV_NAME", mkmdb::ColumnType::Text, 64}, {"CURRENT_VERSION", mkmdb::ColumnType::Long}}, {}};
    mkmdb::Table sources{"ZV_SCRIPT_SOURCE",
                         {{"ZV_NAME", mkmdb::ColumnType::Text, 64},
                          {"ZV_VERSION", mkmdb::ColumnType::Long},
                          {"SOURCE_CODE", mkmdb::ColumnType::Memo}},
                         {}};
    for (int i = 0; i < kScripts; ++i) {
        const std::string name = "Script " + std::to_string(i);
        scripts.rows.push_back({name, 1});
        sources.rows.push_back({name, 1, ScriptSource(i)});
    }
    database.tables = {std::move(scripts), std::move(sources)};
    return database;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    const auto path = std::filesystem::temp_directory_path() / "vexlor-bench-writer.mdb";
    for (const auto& [label, version] :
         {std::pair{"Jet3", mkmdb::JetVersion::Jet3}, std::pair{"Jet4", mkmdb::JetVersion::Jet4}}) {
        const mkmdb::Database database = LargeDatabase(version);
        const auto start = std::chrono::steady_clock::now();
        mkmdb::WriteDatabase(database, path.string());
        std::printf("%s: %d scripts of %zu bytes written in %.2f s (%.1f MB)\n", label, kScripts, kScriptSize,
                    SecondsSince(start), static_cast<double>(std::filesystem::file_size(path)) / 1e6);
    }
    std::filesystem::remove(path);
    return 0;
}
