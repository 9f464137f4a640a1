// Damaged files end in the engine's errors, never in a crash, a hang or output of the library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A database file's bytes with what the tests need to find and damage its pages.
class PageEditor {
public:
    explicit PageEditor(std::string path) : m_path(std::move(path)) {
        std::ifstream file(m_path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        m_jet3 = m_bytes.at(0x14) == 0;
        m_pageSize = m_jet3 ? 2048 : 4096;
    }

    void Save() const {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
    }

    std::size_t PageCount() const { return m_bytes.size() / m_pageSize; }
    std::uint8_t* Page(std::size_t page) { return m_bytes.data() + page * m_pageSize; }

    std::uint32_t U32(const std::uint8_t* at) const {
        return at[0] | at[1] << 8 | at[2] << 16 | std::uint32_t{at[3]} << 24;
    }
    void PutU32(std::uint8_t* at, std::uint32_t value) const {
        for (int i = 0; i < 4; ++i) {
            at[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    // The first byte of a row, from its pointer (page << 8 | row).
    std::uint8_t* Row(std::uint32_t pointer) {
        std::uint8_t* page = Page(pointer >> 8);
        const std::size_t offsets = m_jet3 ? 10 : 14;
        const std::size_t at = offsets + 2 * (pointer & 0xFF);
        return page + ((page[at] | page[at + 1] << 8) & 0x1FFF);
    }

    // Pages of a type (0x01 data, 0x02 definition) whose owner field (bytes 4 to 7) holds owner.
    std::vector<std::size_t> PagesOwnedBy(std::uint8_t type, std::uint32_t owner) {
        std::vector<std::size_t> pages;
        for (std::size_t page = 1; page < PageCount(); ++page) {
            if (Page(page)[0] == type && U32(Page(page) + 4) == owner) {
                pages.push_back(page);
            }
        }
        return pages;
    }

    std::size_t UsageMapOffset() const { return m_jet3 ? 35 : 55; }

private:
    std::string m_path;
    Bytes m_bytes;
    bool m_jet3 = false;
    std::size_t m_pageSize = 0;
};

constexpr std::uint32_t kLongValueOwner = 0x4C41564C;  // "LVAL"

class DamagedFiles : public dao_test::FormatTest {
protected:
    // One script whose source needs a chain of several long-value rows.
    std::string WriteLongScript() {
        return Write(Builder()
                         .AddScriptWithSource("long", std::string(20000, 'x'))
                         .AddAlias(std::string("a"), std::string("b")));
    }

    std::uint32_t DefinitionPage(const std::string& path, const std::string& table) {
        CDaoDatabase database;
        database.Open(path, false, false, "");
        const auto rows =
            dao_test::ReadRows(database, "SELECT Id FROM MSysObjects WHERE Name = '" + table + "'", {"Id"});
        return static_cast<std::uint32_t>(std::stoul(rows.at(0).at(0)));
    }

    int ScriptsError(const std::string& path) {
        CDaoDatabase database;
        database.Open(path, false, false, "");
        return dao_test::ErrorCodeOf([&] {
            dao_test::ReadRows(database, dao_test::kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"});
        });
    }
};

TEST_P(DamagedFiles, AnUnsoundUsageMapFailsTheTablesOpen) {
    const std::string path = WriteLongScript();
    const std::uint32_t definition = DefinitionPage(path, "ZV_SCRIPT_SOURCE");
    for (const std::uint8_t type : {std::uint8_t{9}, std::uint8_t{0x00}}) {
        PageEditor editor(path);
        std::uint8_t* map = editor.Row(editor.U32(editor.Page(definition) + editor.UsageMapOffset()));
        map[0] = type;
        if (type == 0x00) {
            editor.PutU32(map + 1, 0x7FFFFFF0);  // a first page far beyond the end
        }
        editor.Save();
        EXPECT_EQ(ScriptsError(path), 3049) << int{type};
    }
}

TEST_P(DamagedFiles, ALongValueChainInACircleOrBeyondTheFileFailsItsRead) {
    const std::string path = WriteLongScript();
    struct Damage {
        const char* what;
        std::uint32_t next;  // 0: the first row itself
    };
    for (const Damage damage : {Damage{"circle", 0}, Damage{"beyond the end", 0x7FFF0000}}) {
        PageEditor editor(path);
        const auto pages = editor.PagesOwnedBy(0x01, kLongValueOwner);
        ASSERT_FALSE(pages.empty());
        const std::uint32_t first = static_cast<std::uint32_t>(pages.front()) << 8;
        editor.PutU32(editor.Row(first), damage.next == 0 ? first : damage.next);
        editor.Save();
        EXPECT_EQ(ScriptsError(path), 3049) << damage.what;
        WriteLongScript();
    }
}

TEST_P(DamagedFiles, ATruncatedFileFailsCleanly) {
    const std::string path = WriteLongScript();
    const auto size = std::filesystem::file_size(path);
    for (const auto length : {size / 2, size - 1, std::uintmax_t{3000}}) {
        WriteLongScript();
        std::filesystem::resize_file(path, length);
        CDaoDatabase database;
        const int code = dao_test::ErrorCodeOf([&] {
            database.Open(path, false, false, "");
            dao_test::ReadRows(database, dao_test::kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"});
        });
        EXPECT_TRUE(code == 0 || code == 3049 || code == 3343) << length << ": " << code;
    }
}

// The library warns on stderr about rows it cannot split; none of it reaches the program's output.
TEST_P(DamagedFiles, TheLibraryPrintsNothing) {
    auto builder = Builder();
    for (int i = 0; i < 50; ++i) {
        builder.AddAlias("alias " + std::to_string(i), std::string("MODULE.EXE"));
    }
    const std::string path = Write(builder);
    const std::uint32_t definition = DefinitionPage(path, "ZV_MAP_ATTACH_ALIAS");
    PageEditor editor(path);
    for (const std::size_t page : editor.PagesOwnedBy(0x01, definition)) {
        std::fill(editor.Page(page) + 1024, editor.Page(page) + 2048, std::uint8_t{0xFF});
    }
    editor.Save();

    const std::string capturePath = m_folder.FilePath("output.txt");
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(STDOUT_FILENO);
    const int savedError = dup(STDERR_FILENO);
    FILE* capture = std::fopen(capturePath.c_str(), "w");
    dup2(fileno(capture), STDOUT_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    {
        CDaoDatabase database;
        database.Open(path, false, false, "");
        dao_test::ErrorCodeOf([&] { dao_test::ReadRows(database, "ZV_MAP_ATTACH_ALIAS", {"ATTACH_NAME", "MODULE"}); });
    }
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedError, STDERR_FILENO);
    close(savedOut);
    close(savedError);
    std::fclose(capture);
    EXPECT_EQ(std::filesystem::file_size(capturePath), 0u);
}

TEST_P(DamagedFiles, RowsOfManyPagesAreReadOnceEach) {
    auto builder = Builder();
    for (int i = 0; i < 3000; ++i) {
        builder.AddAlias("alias " + std::to_string(i), std::string(100, 'm'));
    }
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoRecordset count(&database);
    count.Open(dbOpenSnapshot, "SELECT COUNT(*) AS N FROM ZV_MAP_ATTACH_ALIAS", dbReadOnly);
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(dao_test::FieldText(count, "N"), "3000");
        count.Requery();
    }
}

DAO_INSTANTIATE_FOR_FORMATS(DamagedFiles);

}  // namespace
