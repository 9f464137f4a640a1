// Damaged files end in the engine's errors, never in a crash, a hang or output of the library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stands in bytes 4 to 7 of a long-value page, where a table's data page has the number of its
// definition page. Stored low byte first, it reads 4C 56 41 4C in the file.
constexpr std::uint32_t kLongValueOwner = 0x4C41564C;  // "LVAL"

// A database file's bytes with what the tests need to find and damage its pages.
class PageEditor {
public:
    // Loads the whole file, so edits stay in memory until Save. The byte at 0x14 decides the page
    // size and all the offsets below; at() throws if the file is too short to have it.
    explicit PageEditor(std::string path) : m_path(std::move(path)) {
        std::ifstream file(m_path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        m_jet3 = m_bytes.at(0x14) == 0;
        m_pageSize = m_jet3 ? 2048 : 4096;
    }

    // The temporary stream is closed at the end of the statement, so the file is complete when a
    // test opens the database next.
    void Save() const {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
    }

    // The division drops an incomplete page at the end of the file.
    std::size_t PageCount() const { return m_bytes.size() / m_pageSize; }
    // Does not check the page number; callers compare it with PageCount first where it comes from
    // file data. The pointer stays valid as long as the editor, because m_bytes never changes size
    // after the constructor.
    std::uint8_t* Page(std::size_t page) { return m_bytes.data() + page * m_pageSize; }

    std::uint32_t U32(const std::uint8_t* at) const {
        // Low byte first: 10 27 00 00 gives 0x2710, or 10000. The top byte is widened before its
        // shift because 0x80 or more shifted by 24 does not fit an int.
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
        // The row table follows the two-byte row count, with two bytes for each row. For pointer
        // 0x0502 on a 4096-byte page, the entry of row 2 in page 5 is at byte 14 + 4 = 18.
        const std::size_t offsets = m_jet3 ? 10 : 14;
        const std::size_t at = offsets + 2 * (pointer & 0xFF);
        // The low 13 bits are the offset; the upper three are flags, among them those
        // MarkRowDeleted sets, so a deleted row is still found.
        return page + ((page[at] | page[at + 1] << 8) & 0x1FFF);
    }

    // Pages of a type (0x01 data, 0x02 definition) whose owner field (bytes 4 to 7) holds owner.
    std::vector<std::size_t> PagesOwnedBy(std::uint8_t type, std::uint32_t owner) {
        std::vector<std::size_t> pages;
        // Starts behind page 0, the file's header. The result is in ascending page order, which
        // the tests rely on for the first, second and last page of a table.
        for (std::size_t page = 1; page < PageCount(); ++page) {
            if (Page(page)[0] == type && U32(Page(page) + 4) == owner) {
                pages.push_back(page);
            }
        }
        return pages;
    }

    // Where a definition page keeps the pointer to the table's usage map; the pointer to its
    // free-space map is in the next four bytes.
    std::size_t UsageMapOffset() const { return m_jet3 ? 35 : 55; }
    // Where a definition page keeps the number of rows the table claims to have.
    std::size_t RowCountOffset() const { return m_jet3 ? 12 : 16; }
    std::size_t PageSize() const { return m_pageSize; }
    // Long-value pages share type 0x01 with ordinary data pages, so only the owner field tells
    // them apart. The page must be below PageCount.
    bool IsLongValuePage(std::size_t page) { return Page(page)[0] == 0x01 && U32(Page(page) + 4) == kLongValueOwner; }

    void PutU16(std::uint8_t* at, std::uint16_t value) const {
        at[0] = static_cast<std::uint8_t>(value);
        at[1] = static_cast<std::uint8_t>(value >> 8);
    }
    std::size_t RowCount(std::size_t page) {
        const std::uint8_t* count = Page(page) + (m_jet3 ? 8 : 12);
        return count[0] | count[1] << 8;
    }
    // The end of a row: the start of the row before it, or the page end.
    std::uint8_t* RowEnd(std::uint32_t pointer) {
        // Rows are laid from the page end towards its start, so row 0 ends at the page end and row
        // 3 ends where row 2 begins.
        if ((pointer & 0xFF) == 0) {
            return Page(pointer >> 8) + m_pageSize;
        }
        return Row(pointer - 1);
    }
    // The offset entry of a row in its page's row table.
    std::uint8_t* RowOffsetEntry(std::size_t page, std::size_t row) {
        return Page(page) + (m_jet3 ? 10 : 14) + 2 * row;
    }

private:
    std::string m_path;
    Bytes m_bytes;
    // Selects the layout with 2048-byte pages and the smaller header offsets.
    bool m_jet3 = false;
    std::size_t m_pageSize = 0;
};

class DamagedFiles : public dao_test::FormatTest {
protected:
    // One script whose source needs a chain of several long-value rows.
    std::string WriteLongScript() {
        // 20000 characters fill several pages of either size. Tests call this again to put a sound
        // file back and go on using the path from the first call.
        return Write(Builder()
                         .AddScriptWithSource("long", std::string(20000, 'x'))
                         .AddAlias(std::string("a"), std::string("b")));
    }

    // Asks the engine itself: the Id of a table in MSysObjects is the number of its definition
    // page. The file must still be sound at this point, so the tests call this before they save
    // any damage. An unknown table makes at() throw.
    std::uint32_t DefinitionPage(const std::string& path, const std::string& table) {
        CDaoDatabase database;
        database.Open(path, false, false, "");
        const auto rows =
            dao_test::ReadRows(database, "SELECT Id FROM MSysObjects WHERE Name = '" + table + "'", {"Id"});
        return static_cast<std::uint32_t>(std::stoul(rows.at(0).at(0)));
    }

    int ScriptsError(const std::string& path) {
        CDaoDatabase database;
        // Opening is outside ErrorCodeOf on purpose: the damage must not stop the database from
        // opening, only the read of the table.
        database.Open(path, false, false, "");
        return dao_test::ErrorCodeOf([&] {
            dao_test::ReadRows(database, dao_test::kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"});
        });
    }
};

TEST_P(DamagedFiles, AnUnsoundUsageMapFailsTheTablesOpen) {
    const std::string path = WriteLongScript();
    const std::uint32_t definition = DefinitionPage(path, "ZV_SCRIPT_SOURCE");
    // The second pass loads the file the first one damaged. That does no harm, since both
    // overwrite the same type byte.
    for (const std::uint8_t type : {std::uint8_t{9}, std::uint8_t{0x00}}) {
        PageEditor editor(path);
        // Follows the pointer in the definition page to the map's row, whose first byte is the
        // map's type.
        std::uint8_t* map = editor.Row(editor.U32(editor.Page(definition) + editor.UsageMapOffset()));
        map[0] = type;
        if (type == 0x00) {
            editor.PutU32(map + 1, 0x7FFFFFF0);  // a first page far beyond the end
        }
        editor.Save();
        EXPECT_EQ(ScriptsError(path), 3049) << int{type};
    }
}

// The data pages of the tables the page damages are made in.
struct TablePages {
    // Page numbers in ascending order. The damages use the first, the second and the last, so
    // there must be at least three for these to be different pages.
    std::vector<std::size_t> aliases;
    std::vector<std::size_t> scripts;
    std::vector<std::size_t> sources;
};

// A page the engine is sent to that is not what the table's structure promises ends the read in the
// damage error naming the table and the page, instead of yielding fewer rows.
struct PageDamage {
    const char* what;
    const char* table;  // the table read, and named by the error
    // Damages the file and returns the page the error must name.
    std::function<std::uint32_t(PageEditor&, const TablePages&)> apply;
};

std::uint32_t ZeroPage(PageEditor& editor, std::size_t page) {
    // This clears the type byte and the owner as well, so the page no longer passes for a data
    // page of any table. The page number is handed back as the one the error must name.
    std::fill(editor.Page(page), editor.Page(page) + editor.PageSize(), std::uint8_t{0});
    return static_cast<std::uint32_t>(page);
}

// The 12-byte field of the first Memo value kept in long-value rows, found in the rows of the data
// pages given.
std::uint8_t* FirstLongValueField(PageEditor& editor, const std::vector<std::size_t>& pages) {
    for (const std::size_t page : pages) {
        for (std::size_t row = 0; row < editor.RowCount(page); ++row) {
            const std::uint32_t pointer = static_cast<std::uint32_t>(page << 8 | row);
            // Tries every byte position of the row as the start of a field, so the column layout
            // need not be known. The bound keeps all 12 bytes inside the row.
            for (std::uint8_t* field = editor.Row(pointer); field + 12 <= editor.RowEnd(pointer); ++field) {
                const std::uint32_t target = editor.U32(field + 4);
                // A match needs 0x00 or 0x40 in byte 3, zeros in the last four bytes, and a
                // pointer in between to an existing row of a long-value page. The order matters:
                // the page number is held against PageCount before IsLongValuePage and RowCount
                // read that page.
                if ((field[3] == 0x00 || field[3] == 0x40) && editor.U32(field + 8) == 0 && (target >> 8) > 0 &&
                    (target >> 8) < editor.PageCount() && editor.IsLongValuePage(target >> 8) &&
                    (target & 0xFF) < editor.RowCount(target >> 8)) {
                    return field;
                }
            }
        }
    }
    // Without a field there is nothing to damage, so the test stops here instead of reading a
    // sound file.
    throw std::runtime_error("no long-value field found");
}

// Each entry edits the loaded bytes and returns the page it expects in the error, which is the
// page the engine is sent to, not always the one edited.
const PageDamage kPageDamages[] = {
    {"first data page zeroed", "ZV_MAP_ATTACH_ALIAS",
     [](PageEditor& editor, const TablePages& pages) { return ZeroPage(editor, pages.aliases.front()); }},
    {"middle data page zeroed", "ZV_MAP_ATTACH_ALIAS",
     [](PageEditor& editor, const TablePages& pages) { return ZeroPage(editor, pages.aliases.at(1)); }},
    {"last data page zeroed", "ZV_MAP_ATTACH_ALIAS",
     [](PageEditor& editor, const TablePages& pages) { return ZeroPage(editor, pages.aliases.back()); }},
    {"data page of another table spliced in", "ZV_MAP_ATTACH_ALIAS",
     [](PageEditor& editor, const TablePages& pages) {
         // The copy is a well-formed data page; only its owner field, which names the definition
         // page of ZV_SCRIPT, shows that it does not belong here.
         std::copy_n(editor.Page(pages.scripts.front()), editor.PageSize(), editor.Page(pages.aliases.at(1)));
         return static_cast<std::uint32_t>(pages.aliases.at(1));
     }},
    {"row offset outside its page", "ZV_MAP_ATTACH_ALIAS",
     [](PageEditor& editor, const TablePages& pages) {
         // 0x1FF0 is 8176, beyond the end of a 2048-byte or 4096-byte page, and it leaves the
         // three flag bits clear, so the row still counts as a live one.
         editor.PutU16(editor.RowOffsetEntry(pages.aliases.at(1), 2), 0x1FF0);
         return static_cast<std::uint32_t>(pages.aliases.at(1));
     }},
    {"row table larger than its page", "ZV_MAP_ATTACH_ALIAS",
     [](PageEditor& editor, const TablePages& pages) {
         // The two bytes before the first entry are the row count. 0x7FFF rows would need a table
         // of 65534 bytes, many times the page.
         editor.PutU16(editor.RowOffsetEntry(pages.aliases.at(1), 0) - 2, 0x7FFF);
         return static_cast<std::uint32_t>(pages.aliases.at(1));
     }},
    {"long value pointing to a data page of another table", "ZV_SCRIPT_SOURCE",
     [](PageEditor& editor, const TablePages& pages) {
         std::uint8_t* field = FirstLongValueField(editor, pages.sources);
         // Row 0 of the first alias page: an existing row on a sound page, but one that is not
         // owned by the long values. The error must name this target page, not the page with the
         // field.
         editor.PutU32(field + 4, static_cast<std::uint32_t>(pages.aliases.front() << 8));
         return static_cast<std::uint32_t>(pages.aliases.front());
     }},
    {"long value chain leaving the file", "ZV_SCRIPT_SOURCE",
     [](PageEditor& editor, const TablePages& pages) {
         std::uint8_t* field = FirstLongValueField(editor, pages.sources);
         // A row of the chain begins with the pointer to the next row. 0x7FFF0000 stands for page
         // 0x7FFF00, row 0, hence the page number returned below.
         editor.PutU32(editor.Row(editor.U32(field + 4)), 0x7FFF0000);
         return std::uint32_t{0x7FFF00};
     }},
};

TEST_P(DamagedFiles, APageThatIsNotWhatTheTableNeedsEndsTheReadNamingTableAndPage) {
    auto builder = Builder().AddScriptWithSource("long", std::string(20000, 'x'));
    // 400 modules of 40 characters are at least 16000 bytes, more than three pages of 4096, so the
    // second page has neighbours on both sides.
    for (int i = 0; i < 400; ++i) {
        builder.AddAlias("alias " + std::to_string(i), std::string(40, 'm'));
    }
    for (const PageDamage& damage : kPageDamages) {
        // A fresh file for each entry keeps the damages from adding up.
        const std::string path = Write(builder);
        PageEditor editor(path);
        // DefinitionPage reads the file on disk while the editor holds its copy; both are still
        // sound, as nothing has been saved yet.
        const TablePages pages{editor.PagesOwnedBy(0x01, DefinitionPage(path, "ZV_MAP_ATTACH_ALIAS")),
                               editor.PagesOwnedBy(0x01, DefinitionPage(path, "ZV_SCRIPT")),
                               editor.PagesOwnedBy(0x01, DefinitionPage(path, "ZV_SCRIPT_SOURCE"))};
        ASSERT_GE(pages.aliases.size(), 3u) << "the aliases need several pages";
        const std::uint32_t page = damage.apply(editor, pages);
        editor.Save();

        CDaoDatabase database;
        database.Open(path, false, false, "");
        // One side has to be a std::string, because comparing two char pointers would compare
        // addresses. The long values are reached through the scripts query, the alias pages by
        // reading their table directly.
        const bool scripts = damage.table == std::string("ZV_SCRIPT_SOURCE");
        const CDaoException error = dao_test::ExceptionOf([&] {
            dao_test::ReadRows(database, scripts ? dao_test::kScriptsQuery : "ZV_MAP_ATTACH_ALIAS",
                               scripts ? std::vector<std::string>{"ZV_NAME", "SOURCE_CODE"}
                                       : std::vector<std::string>{"ATTACH_NAME", "MODULE"});
        });
        // Without an engine error there is no error information to look into. Continuing, where an
        // ASSERT would leave the test, lets the remaining damages run.
        if (!error.m_pErrorInfo) {
            ADD_FAILURE() << damage.what << ": no engine error";
            continue;
        }
        EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3049) << damage.what;
        const std::string& description = error.m_pErrorInfo->m_strDescription;
        EXPECT_NE(description.find("table '" + std::string(damage.table) + "'"), std::string::npos)
            << damage.what << ": " << description;
        EXPECT_NE(description.find("page " + std::to_string(page)), std::string::npos)
            << damage.what << ": " << description;
    }
}

// A usage map that the table's definition names but that is not sound, or a table with fewer rows
// than its definition counts, ends the read in the damage error naming the table instead of giving an
// empty or short table. The maps lie on a page of the table's own, as Access writes them.
struct MapDamage {
    const char* what;
    const char* described;  // a part of the error's description besides the table
    // Damages the file, given the table's definition page and its map pointers.
    std::function<void(PageEditor&, std::uint8_t* definition, std::uint32_t usedMap, std::uint32_t freeMap)> apply;
};

// The last entry of kMapDamages has 20 and 21 written out in its expected text, so a change here
// needs one there.
constexpr std::size_t kAliasRows = 20;

void MarkRowDeleted(PageEditor& editor, std::uint32_t pointer) {
    std::uint8_t* entry = editor.RowOffsetEntry(pointer >> 8, pointer & 0xFF);
    // The high byte of the entry takes the flags, 0xC000 in the whole value; the offset in the low
    // bits is kept.
    entry[1] |= 0xC0;  // as Access marks a deleted row
}

std::uint32_t PastTheLastRow(PageEditor& editor, std::uint32_t pointer) {
    // Rows count from 0, so the row count is the first number without a row: on a page of 2 rows,
    // 0x0700 becomes 0x0702.
    return (pointer & ~0xFFu) | static_cast<std::uint32_t>(editor.RowCount(pointer >> 8));
}

const MapDamage kMapDamages[] = {
    {"map page zeroed", "not a data page",
     [](PageEditor& editor, std::uint8_t*, std::uint32_t usedMap, std::uint32_t) { ZeroPage(editor, usedMap >> 8); }},
    {"usage map row past the last row of its page", "holds 2 rows",
     [](PageEditor& editor, std::uint8_t* definition, std::uint32_t usedMap, std::uint32_t) {
         // Changes the pointer in the definition and leaves the map itself sound.
         editor.PutU32(definition + editor.UsageMapOffset(), PastTheLastRow(editor, usedMap));
     }},
    {"free-space map row past the last row of its page", "free-space map",
     [](PageEditor& editor, std::uint8_t* definition, std::uint32_t, std::uint32_t freeMap) {
         editor.PutU32(definition + editor.UsageMapOffset() + 4, PastTheLastRow(editor, freeMap));
     }},
    {"usage map row deleted", "deleted",
     [](PageEditor& editor, std::uint8_t*, std::uint32_t usedMap, std::uint32_t) { MarkRowDeleted(editor, usedMap); }},
    {"free-space map row deleted", "free-space map",
     [](PageEditor& editor, std::uint8_t*, std::uint32_t, std::uint32_t freeMap) { MarkRowDeleted(editor, freeMap); }},
    {"free-space map of an unknown type", "unknown type",
     [](PageEditor& editor, std::uint8_t*, std::uint32_t, std::uint32_t freeMap) { editor.Row(freeMap)[0] = 7; }},
    {"row count larger than the rows", "21 rows by its definition, but 20",
     [](PageEditor& editor, std::uint8_t* definition, std::uint32_t, std::uint32_t) {
         // Maps and rows stay intact here; only the comparison of the 21 claimed with the 20 found
         // can reveal the damage.
         editor.PutU32(definition + editor.RowCountOffset(), kAliasRows + 1);
     }},
};

TEST_P(DamagedFiles, AnUnsoundMapRowOrMissingRowsEndTheReadNamingTheTable) {
    // With a map page to itself the table has just its two maps there, which the expected text
    // \"holds 2 rows\" depends on.
    auto builder = Builder().UsageMapPagePerTable(true);
    for (std::size_t i = 0; i < kAliasRows; ++i) {
        builder.AddAlias("alias " + std::to_string(i), std::string("MODULE.EXE"));
    }
    for (const MapDamage& damage : kMapDamages) {
        const std::string path = Write(builder);
        const std::uint32_t definitionPage = DefinitionPage(path, "ZV_MAP_ATTACH_ALIAS");
        PageEditor editor(path);
        std::uint8_t* definition = editor.Page(definitionPage);
        // Both map pointers are read before the damage and passed by value, while the definition
        // pointer leads into the editor's bytes, so that what is written through it gets saved.
        damage.apply(editor, definition, editor.U32(definition + editor.UsageMapOffset()),
                     editor.U32(definition + editor.UsageMapOffset() + 4));
        editor.Save();

        CDaoDatabase database;
        database.Open(path, false, false, "");
        const CDaoException error =
            dao_test::ExceptionOf([&] { dao_test::ReadRows(database, "ZV_MAP_ATTACH_ALIAS", {"ATTACH_NAME"}); });
        if (!error.m_pErrorInfo) {
            ADD_FAILURE() << damage.what << ": no engine error";
            continue;
        }
        EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3049) << damage.what;
        const std::string& description = error.m_pErrorInfo->m_strDescription;
        // The second part tells the damages apart, since all of them end in the same code and name
        // the same table.
        for (const std::string& part : {std::string("table 'ZV_MAP_ATTACH_ALIAS'"), std::string(damage.described)}) {
            EXPECT_NE(description.find(part), std::string::npos) << damage.what << ": " << description;
        }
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
        // Row 0 of the lowest long-value page: page 10 would give the pointer 0x0A00.
        const std::uint32_t first = static_cast<std::uint32_t>(pages.front()) << 8;
        // In the circle the row names itself as its successor, so a reader that just followed the
        // links would never come to an end.
        editor.PutU32(editor.Row(first), damage.next == 0 ? first : damage.next);
        editor.Save();
        EXPECT_EQ(ScriptsError(path), 3049) << damage.what;
        // Puts the sound file back for the next pass, whose editor loads it from the same path.
        WriteLongScript();
    }
}

TEST_P(DamagedFiles, ATruncatedFileFailsCleanly) {
    const std::string path = WriteLongScript();
    const auto size = std::filesystem::file_size(path);
    for (const auto length : {size / 2, size - 1, std::uintmax_t{3000}}) {
        // The file has to be whole before each cut: resizing one already cut to half up to size -
        // 1 would lengthen it with zeros.
        WriteLongScript();
        std::filesystem::resize_file(path, length);
        CDaoDatabase database;
        // Here opening is inside the checked call, because a short file may already be refused
        // there.
        const int code = dao_test::ErrorCodeOf([&] {
            database.Open(path, false, false, "");
            dao_test::ReadRows(database, dao_test::kScriptsQuery, {"ZV_NAME", "SOURCE_CODE"});
        });
        // 0 is allowed, as the lost bytes may be ones this read does not need. Otherwise the error
        // is 3049 for damage or 3343 for an unrecognised format.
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
        // Header and row table stay intact: even all 50 entries on one page end at byte 114. Only
        // bytes from 1024 to 2047 are overwritten, the upper half of a 2048-byte page and the
        // second quarter of a 4096-byte one.
        std::fill(editor.Page(page) + 1024, editor.Page(page) + 2048, std::uint8_t{0xFF});
    }
    editor.Save();

    const std::string capturePath = m_folder.FilePath("output.txt");
    // Empties the buffers first, or text printed earlier would end up in the capture file.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(STDOUT_FILENO);
    const int savedError = dup(STDERR_FILENO);
    FILE* capture = std::fopen(capturePath.c_str(), "w");
    // Redirecting the descriptors, not the streams, also catches output that a library writes past
    // this program's stdio.
    dup2(fileno(capture), STDOUT_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    {
        // The block destroys the database while the capture is still on, so anything printed on
        // closing counts too.
        CDaoDatabase database;
        database.Open(path, false, false, "");
        // The error code is dropped on purpose: the read may fail or succeed, as long as it prints
        // nothing.
        dao_test::ErrorCodeOf([&] { dao_test::ReadRows(database, "ZV_MAP_ATTACH_ALIAS", {"ATTACH_NAME", "MODULE"}); });
    }
    // Text still buffered has to reach the capture before the descriptors are restored, or it
    // would escape the check.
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
    // 3000 modules of 100 characters take at least 300000 bytes, more than 70 pages of 4096. A
    // page left out would lower the count and one read twice would raise it.
    for (int i = 0; i < 3000; ++i) {
        builder.AddAlias("alias " + std::to_string(i), std::string(100, 'm'));
    }
    CDaoDatabase database;
    database.Open(Write(builder), false, false, "");
    CDaoRecordset count(&database);
    count.Open(dbOpenSnapshot, "SELECT COUNT(*) AS N FROM ZV_MAP_ATTACH_ALIAS", dbReadOnly);
    // The second round checks that Requery counts afresh and does not add to the first result.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(dao_test::FieldText(count, "N"), "3000");
        count.Requery();
    }
}

// No test here looks at its parameter: PageEditor finds the layout from the file itself.
DAO_INSTANTIATE_FOR_FORMATS(DamagedFiles);

}  // namespace
