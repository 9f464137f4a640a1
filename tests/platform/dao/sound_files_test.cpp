// Sound files never trip the engine's page checks: every table of the real Access files and of the
// writer's files (both formats, plain and compressed texts, memos in the row, in one long-value row and
// in chains, inline and paged usage maps, maps on shared pages and on a page per table) reads whole,
// every value included, with as many rows as the table's definition states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dao/core/engine_error.h"
#include "support/engine_test_support.h"
#include "support/missing_part.h"
#include "whole_table_read.h"

using namespace vexlor::dao;

namespace {

namespace fs = std::filesystem;

struct TableRead {
    std::string name;
    std::uint32_t statedRows = 0;  // as the table's definition page says
    std::uint32_t rowsRead = 0;
};

// The row count a table's definition page holds (Jet3 at byte 12, Jet4 at 16).
std::uint32_t StatedRowCount(const std::vector<char>& file, std::uint32_t definitionPage) {
    const bool jet3 = file.at(0x14) == 0;
    const std::size_t at = definitionPage * (jet3 ? 2048u : 4096u) + (jet3 ? 12 : 16);
    std::uint32_t count = 0;
    for (int i = 3; i >= 0; --i) {
        count = count << 8 | static_cast<unsigned char>(file.at(at + static_cast<std::size_t>(i)));
    }
    return count;
}

// Every local table of a file (the system tables too), each read whole through the engine with every
// long value read; a damage error fails the test.
std::vector<TableRead> ReadEveryTable(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    CDaoDatabase database;
    database.Open(path, false, false, "");
    std::vector<TableRead> tables;
    for (const auto& row :
         dao_test::ReadRows(database, "SELECT Id, Name FROM MSysObjects WHERE Type = 1", {"Id", "Name"})) {
        TableRead table{row[1], StatedRowCount(bytes, static_cast<std::uint32_t>(std::stoul(row[0]))), 0};
        table.rowsRead = static_cast<std::uint32_t>(dao_test::ReadWholeTable(database, table.name));
        tables.push_back(std::move(table));
    }
    return tables;
}

void ExpectEveryTableReadWhole(const std::string& path) {
    std::vector<TableRead> tables;
    try {
        tables = ReadEveryTable(path);
    } catch (const vexlor::dao::EngineError& error) {
        ADD_FAILURE() << path << ": " << error.description;
    }
    EXPECT_FALSE(tables.empty()) << path;
    for (const TableRead& table : tables) {
        EXPECT_EQ(table.rowsRead, table.statedRows) << path << ": " << table.name;
    }
}

class SoundFiles : public dao_test::FormatTest {};

TEST_P(SoundFiles, WriterFilesReadWhole) {
    const std::size_t memoLengths[] = {0, 10, 60, 900, 3000, 5000, 20000, 100000};
    for (const bool compress : {false, true}) {
        // The plain file keeps the maps of all tables on shared pages, the compressed one gives each
        // table a map page of its own.
        auto builder = Builder().CompressText(compress).UsageMapPagePerTable(compress);
        for (std::size_t script = 0; script < 40; ++script) {
            const std::string name = "Script \xE9 " + std::to_string(script);
            std::string source = "Attach \"~IEXPLORE.EXE~Main\"\r\n";
            while (source.size() < memoLengths[script % std::size(memoLengths)]) {
                source += "ComboBox \"caf\xE9\" " + std::to_string(source.size()) + "\r\n";
            }
            builder.AddScriptWithSource(name, source);
        }
        // Enough pages of aliases for a usage map of bitmap pages when the texts are not compressed.
        for (int alias = 0; alias < 4400; ++alias) {
            builder.AddAlias(std::to_string(alias) + std::string(250, 'a'), std::string(255, 'm'));
        }
        builder.AddAlias(std::monostate{}, std::string("IE4.EXE"));
        ExpectEveryTableReadWhole(Write(builder, compress ? "compressed.mdb" : "plain.mdb"));
    }
}

// Texts come back byte for byte whatever the place of their characters beyond ASCII in a run of ASCII
// ones (Jet4 copies such runs eight characters at a time), compressed or not, inline or on long-value pages.
TEST_P(SoundFiles, TextsReadBackByteForByte) {
    std::vector<std::string> sources;
    for (std::size_t at = 0; at < 18; ++at) {
        for (const char* other : {"\xE9", "\x80", "\xFF", "\xE9\xE8"}) {
            std::string source = std::string(at, 'a') + other + std::string(17 - at, 'b') + "\r\n";
            sources.push_back(at % 2 == 0 ? source : source + std::string(5000, 'c') + other);
        }
    }
    for (const bool compress : {false, true}) {
        auto builder = Builder().CompressText(compress);
        for (std::size_t script = 0; script < sources.size(); ++script) {
            builder.AddScriptWithSource("S" + std::to_string(1000 + script), sources[script]);
        }
        CDaoDatabase database;
        database.Open(Write(builder, compress ? "compressed.mdb" : "plain.mdb"), false, false, "");
        const auto rows = dao_test::ReadRows(database, dao_test::kScriptsQuery, {"SOURCE_CODE"});
        ASSERT_EQ(rows.size(), sources.size());
        for (std::size_t script = 0; script < sources.size(); ++script) {
            EXPECT_EQ(rows[script][0], sources[script]) << "script " << script << (compress ? ", compressed" : "");
        }
    }
}

DAO_INSTANTIATE_FOR_FORMATS(SoundFiles);

class SoundRealFiles : public dao_test::EngineTest {};

TEST_F(SoundRealFiles, EveryTableOfEveryFileReadsWhole) {
    const fs::path folder = fs::path(VEXLOR_SHARED_DIR) / "realdb";
    VEXLOR_REQUIRE_PART(fs::is_directory(folder), "no real database files at " << folder);
    std::vector<fs::path> files;
    std::copy_if(fs::directory_iterator(folder), fs::directory_iterator(), std::back_inserter(files),
                 [](const fs::path& file) { return file.extension() == ".mdb"; });
    EXPECT_GE(files.size(), 12u);
    for (const fs::path& file : files) {
        ExpectEveryTableReadWhole(file.string());
    }
}

}  // namespace
