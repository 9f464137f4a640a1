// The writer's own rules: what it refuses, how it stores texts and long values, its page 0.
#include "tools/mkmdb/jet_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>

#include "sample_databases.h"
#include "tools/mkmdb/byte_order.h"
#include "tools/mkmdb/long_value_store.h"
#include "tools/mkmdb/rc4.h"
#include "tools/mkmdb/table_data_writer.h"
#include "tools/mkmdb/text_encoding.h"
#include "tools/mkmdb/usage_map.h"

namespace vexlor::mkmdb {
namespace {

// All settings but the table keep their defaults; tests that need a certain version set it
// afterwards.
Database OneTable(Table table) {
    Database database;
    database.tables.push_back(std::move(table));
    return database;
}

// Two builds in one run must agree byte for byte, so a clock reading that changes between them or
// a stray uninitialised byte in a page would show up here.
TEST(JetWriterTest, SameDescriptionGivesTheSameBytes) {
    for (const JetVersion version : {JetVersion::Jet3, JetVersion::Jet4}) {
        const Database database = writer_test::SampleDatabase(version, true);
        EXPECT_EQ(BuildDatabase(database), BuildDatabase(database));
    }
}

TEST(JetWriterTest, FileIsWholePages) {
    for (const JetVersion version : {JetVersion::Jet3, JetVersion::Jet4}) {
        Database database = OneTable({"T", {{"A", ColumnType::Text}}, {{"x"}}});
        database.version = version;
        EXPECT_EQ(BuildDatabase(database).size() % FormatOf(version).pageSize, 0u);
    }
}

// Only a part of the message is compared, enough to tell which rule refused the description.
struct Rejection {
    const char* what;
    Database database;
    const char* messagePart;
};

std::vector<Rejection> Rejections() {
    // The rows below give their values in the order S, L, I. This table is within the limits, so
    // each description made from it breaks just the rule its label names.
    const Table good{"T", {{"S", ColumnType::Text, 3}, {"L", ColumnType::Long}, {"I", ColumnType::Integer}}, {}};
    auto withRow = [&good](std::vector<Value> row) {
        Table table = good;
        table.rows.push_back(std::move(row));
        return OneTable(table);
    };
    // "t" against "T" checks that table names are compared without regard to case.
    Database twice = OneTable(good);
    twice.tables.push_back({"t", {{"X", ColumnType::Long}}, {}});
    // Links and tables share one set of names, so a link may not repeat a table's name.
    Database linkClash = OneTable(good);
    linkClash.odbcLinks.push_back({"T", "DSN=x", "dbo.T"});
    // The numeric cases lie one step outside a limit: 32768 and -32769 for a 16-bit Integer, four
    // characters for a Text of 3, 65 for a name, 0 and 256 for a Text length. MSYSOBJECTS is
    // refused as a repeat although the description lists it once, because the database's own
    // catalog already has that name.
    return {
        {"number for a text", withRow({1, 1, 1}), "a number given for a text column"},
        {"text for a number", withRow({"a", "1", 1}), "a text given for a number column"},
        {"Integer too large", withRow({"a", 1, 32768}), "out of the range of an Integer"},
        {"Integer too small", withRow({"a", 1, -32769}), "out of the range of an Integer"},
        {"text too long", withRow({"abcd", 1, 1}), "longer than 3"},
        {"too few values", withRow({"a", 1}), "row 1 has 2 values for 3 columns"},
        {"same table name in other case", twice, "given twice"},
        {"link named like a table", linkClash, "given twice"},
        {"table named MSysObjects", OneTable({"MSYSOBJECTS", {{"X", ColumnType::Long}}, {}}), "given twice"},
        {"same column twice", OneTable({"T", {{"A", ColumnType::Long}, {"a", ColumnType::Text}}, {}}), "given twice"},
        {"empty table name", OneTable({"", {{"A", ColumnType::Long}}, {}}), "1 to 64 characters"},
        {"65-character name", OneTable({std::string(65, 'n'), {{"A", ColumnType::Long}}, {}}), "1 to 64 characters"},
        {"no columns", OneTable({"T", {}, {}}), "1 to 255 columns"},
        {"Text length 0", OneTable({"T", {{"A", ColumnType::Text, 0}}, {}}), "1 to 255 characters"},
        {"Text length 256", OneTable({"T", {{"A", ColumnType::Text, 256}}, {}}), "1 to 255 characters"},
    };
}

TEST(JetWriterTest, RefusesWhatJetCannotHold) {
    for (const Rejection& rejection : Rejections()) {
        SCOPED_TRACE(rejection.what);
        // The catch gives access to the message, which EXPECT_THROW would not. An exception of
        // another type leaves the test body and fails the test.
        try {
            BuildDatabase(rejection.database);
            ADD_FAILURE() << "no error";
        } catch (const WriterError& error) {
            EXPECT_NE(std::string(error.what()).find(rejection.messagePart), std::string::npos) << error.what();
        }
    }
}

// Nine texts of 255 bytes make 2295 bytes, more than a Jet3 page of 2048. Every value fits its own
// column, so only the size of the row as a whole can be refused.
TEST(JetWriterTest, RefusesARowLargerThanAPage) {
    Table table{"T", {}, {{}}};
    for (int i = 0; i < 9; ++i) {
        table.columns.push_back({"C" + std::to_string(i), ColumnType::Text, 255});
        table.rows[0].emplace_back(std::string(255, 'x'));
    }
    Database database = OneTable(table);
    database.version = JetVersion::Jet3;
    EXPECT_THROW(BuildDatabase(database), WriterError);
}

// The encrypted part starts at 0x18 and its length depends on the version: 126 bytes end at 0x96,
// 128 bytes at 0x98.
struct HeaderCase {
    JetVersion version;
    std::uint8_t versionByte;
    std::size_t encryptedSize;
};

// Page 0 decrypted with the well-known RC4 key holds the fields readers take from it.
TEST(JetWriterTest, HeaderPageCarriesFormatCodePageAndEmptyPassword) {
    for (const HeaderCase& header :
         {HeaderCase{JetVersion::Jet3, 0x00, 126}, HeaderCase{JetVersion::Jet4, 0x01, 128}}) {
        Database database = OneTable({"T", {{"A", ColumnType::Long}}, {}});
        database.version = header.version;
        std::vector<std::uint8_t> page = BuildDatabase(database);
        page.resize(FormatOf(header.version).pageSize);
        // The 16 bytes compared are the 15 characters of the name and its closing NUL.
        EXPECT_EQ(std::memcmp(page.data() + 4, "Standard Jet DB", 16), 0);
        EXPECT_EQ(page[0x14], header.versionByte);
        const std::array<std::uint8_t, 4> key{0xC7, 0xDA, 0x39, 0x6B};
        // RC4 is its own inverse, so applying it to the encrypted range restores the plain bytes
        // in place. The checks that follow read from that range and must come after this call.
        ApplyRc4(key, std::span(page).subspan(0x18, header.encryptedSize));
        EXPECT_EQ(GetU16(page, 0x3C), 1252u);
        // The OR of the two halves is zero only if all 32 bits of the key are zero.
        EXPECT_EQ(GetU16(page, 0x3E) | GetU16(page, 0x40), 0u) << "database key";
        if (header.version == JetVersion::Jet3) {
            EXPECT_EQ(GetU16(page, 0x3A), 0x0409u);
            // In Jet3 an empty password is 20 zero bytes once the page is decrypted.
            EXPECT_TRUE(std::all_of(page.begin() + 0x42, page.begin() + 0x42 + 20, [](auto b) { return b == 0; }));
        } else {
            double date = 0;
            // Offset 0x72 is not aligned for a double, so the bytes are copied out.
            std::memcpy(&date, page.data() + 0x72, sizeof date);
            EXPECT_EQ(GetU16(page, 0x6E), 0x0409u);
            // Jet4 masks the password with the whole days of the creation date, so an empty
            // password leaves the mask itself: a date of 38139.4 would show 38139. The loop reads
            // a 16-bit word at every fourth byte, ten in all.
            for (std::size_t offset = 0x42; offset < 0x42 + 40; offset += 4) {
                EXPECT_EQ(GetU16(page, offset), static_cast<std::uint32_t>(std::floor(date))) << "password mask";
            }
        }
    }
}

TEST(Rc4Test, MatchesThePublishedTestVector) {
    const std::string key = "Key";
    std::string text = "Plaintext";
    // ApplyRc4 works in place, so text holds the cipher bytes after this call.
    ApplyRc4(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()),
             std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    const std::vector<std::uint8_t> expected{0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
    EXPECT_EQ(std::vector<std::uint8_t>(text.begin(), text.end()), expected);
}

struct TextCase {
    const char* what;
    std::string text;
    bool compress;
    Bytes stored;
};

// Compressed text costs a two-byte mark (0xFF 0xFE) and one byte per character, against two bytes
// per character otherwise. Three characters take 5 bytes instead of 6 and are compressed; two
// would take 4 either way and are left alone.
TEST(TextEncodingTest, Jet4CompressesOnlyWhenItSaves) {
    // The euro sign does not fit in one byte, so a zero byte switches to two-byte characters and
    // another switches back: 12 bytes in all against 14. As zero is the switch, a text containing
    // NUL stays uncompressed. The literal is split after \x80 because d, e and f would be read as
    // further hex digits.
    const std::vector<TextCase> cases{
        {"short ASCII compresses", "abc", true, {0xFF, 0xFE, 'a', 'b', 'c'}},
        {"two characters gain nothing", "ab", true, {'a', 0, 'b', 0}},
        {"empty text stays empty", "", true, {}},
        {"Latin-1 letters are one byte", "\xe9\xe9\xe9", true, {0xFF, 0xFE, 0xE9, 0xE9, 0xE9}},
        {"euro sign switches modes",
         "abc\x80"
         "def",
         true,
         {0xFF, 0xFE, 'a', 'b', 'c', 0x00, 0xAC, 0x20, 0x00, 'd', 'e', 'f'}},
        {"NUL cannot be compressed", std::string("abc\0", 4), true, {'a', 0, 'b', 0, 'c', 0, 0, 0}},
        {"compression off", "abc", false, {'a', 0, 'b', 0, 'c', 0}},
        {"undefined 1252 byte keeps its code", "\x81", false, {0x81, 0x00}},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(EncodeText(FormatOf(JetVersion::Jet4), c.text, c.compress), c.stored) << c.what;
    }
}

// Compression is asked for here and must make no difference: a Jet3 text is stored byte for byte,
// with no mark in front.
TEST(TextEncodingTest, Jet3KeepsTheCodePageBytes) {
    const std::string text = "caf\xe9 \x80\r\n";
    EXPECT_EQ(EncodeText(FormatOf(JetVersion::Jet3), text, true), Bytes(text.begin(), text.end()));
}

// Windows-1252 departs from Unicode only between 0x80 and 0x9F; from 0xA0 on, byte and code point
// are equal, which the last two values check.
TEST(TextEncodingTest, Windows1252MapsItsHighControlsToUnicode) {
    EXPECT_EQ(DecodeWindows1252("\x80\x8a\x9f\xa0\xff"), std::u16string({0x20AC, 0x0160, 0x0178, 0x00A0, 0x00FF}));
}

struct StorageCase {
    JetVersion version;
    std::size_t bytes;
    std::uint8_t flag;
};

// The flag byte of a Memo field: 0x80 in the row, 0x40 one long-value row, 0x00 a chain.
TEST(LongValueStorageTest, ShortValuesStayInTheRowLongOnesGoToLongValuePages) {
    // The sizes come in pairs around each limit: 32 and 33, 2032 and 2033 for Jet3, 64 and 65,
    // 4076 and 4077 for Jet4. The 3 MiB value (0x300000) also needs the third byte of the length
    // field.
    const std::vector<StorageCase> cases{
        {JetVersion::Jet3, 32, 0x80},   {JetVersion::Jet3, 33, 0x40},   {JetVersion::Jet3, 2032, 0x40},
        {JetVersion::Jet3, 2033, 0x00}, {JetVersion::Jet4, 64, 0x80},   {JetVersion::Jet4, 65, 0x40},
        {JetVersion::Jet4, 4076, 0x40}, {JetVersion::Jet4, 4077, 0x00}, {JetVersion::Jet4, 3 << 20, 0x00},
    };
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
        const JetFormat& format = FormatOf(c.version);
        PageImage image(format);
        const TableLayout layout = MakeTableLayout(format, "T", false, {{"M", StoredType::Memo}}, false);
        LongValueStore longValues(image);
        TableDataWriter writer(image, layout, 0, longValues);
        writer.AddRow({Bytes(c.bytes, 'x')});
        const auto page = image.Page(writer.DataPages().front());
        // The row count takes two bytes and the row offsets follow it, so this is the offset of
        // row 0.
        const std::size_t rowStart = GetU16(page, format.dataRowCountOffset + 2);
        // A row opens with its column count, one byte in Jet3 and two in Jet4. The Memo is the
        // only column, so its field comes next.
        const std::size_t field = rowStart + (format.IsJet3() ? 1 : 2);
        EXPECT_EQ(page[field + 3], c.flag);
        // The length is 24 bits, low byte first, and the flag is the fourth byte.
        EXPECT_EQ(page[field] | page[field + 1] << 8 | page[field + 2] << 16, static_cast<int>(c.bytes));
    }
}

TEST(UsageMapTest, InlineMapsWhereTheyReachReferenceMapsBeyond) {
    PageImage image(FormatOf(JetVersion::Jet4));
    // With pages 0 to 2 in place, the next page appended gets number 3, which the reference map
    // below relies on.
    for (int i = 0; i < 3; ++i) {
        image.AppendPage();
    }
    const Bytes small = BuildUsageMap(image, {3, 9});
    // An inline map is a type byte, a four-byte first page and 64 bytes of bits, 69 bytes that
    // cover 512 pages. From first page 0, page 3 is bit 3 of byte 5 (0x08) and page 9 is bit 1 of
    // byte 6 (0x02).
    EXPECT_EQ(small.size(), 69u);
    EXPECT_EQ(small[0], 0x00);
    EXPECT_EQ(GetU16(small, 1), 0u);
    EXPECT_EQ(small[5], 0x08);
    EXPECT_EQ(small[6], 0x02);

    // High page numbers alone do not force a reference map: the first page moves to 700, and the
    // two pages become bits 0 and 1.
    const Bytes late = BuildUsageMap(image, {700, 701});
    EXPECT_EQ(late[0], 0x00);
    EXPECT_EQ(GetU16(late, 1), 700u);
    EXPECT_EQ(late[5], 0x03);

    // Pages 3 and 700 are further apart than 512 pages, so the map turns into type 1, whose
    // entries point to bitmap pages.
    const Bytes wide = BuildUsageMap(image, {3, 700});
    EXPECT_EQ(wide.size(), 69u);
    EXPECT_EQ(wide[0], 0x01);
    const std::uint32_t bitmapPage = GetU16(wide, 1);
    ASSERT_EQ(bitmapPage, 3u) << "the bitmap page is appended to the image";
    EXPECT_EQ(image.Page(bitmapPage)[0], 0x05);
    EXPECT_EQ(image.Page(bitmapPage)[4 + 3 / 8], 1 << 3);
    // The bits of a bitmap page start after four header bytes. 700 is 87 * 8 + 4, so it is bit 4
    // of byte 91.
    EXPECT_EQ(image.Page(bitmapPage)[4 + 700 / 8], 1 << (700 % 8));
}

// Joins two 16-bit reads into the 32-bit pointer. Its low byte is a row number and the upper three
// bytes are a page number, so 0x0501 is row 1 of page 5.
std::uint32_t MapPointer(std::span<const std::uint8_t> definition, std::size_t offset) {
    return GetU16(definition, offset) | GetU16(definition, offset + 2) << 16;
}

// Each table's two maps as rows 0 and 1 of the page after its definition, or all of them on one page.
TEST(UsageMapTest, APagePerTableHoldsTheTablesMapsRightAfterItsDefinition) {
    for (const JetVersion version : {JetVersion::Jet3, JetVersion::Jet4}) {
        for (const bool perTable : {false, true}) {
            Database database = OneTable({"A", {{"X", ColumnType::Long}}, {{1}}});
            database.tables.push_back({"B", {{"Y", ColumnType::Long}}, {{2}, {3}}});
            database.version = version;
            database.usageMapPagePerTable = perTable;
            const auto bytes = BuildDatabase(database);
            const JetFormat& format = FormatOf(version);
            const std::size_t mapOffset = version == JetVersion::Jet3 ? 35 : 55;
            // The returned span looks into bytes, so it stays valid only while that buffer lives.
            const auto page = [&](std::uint32_t number) {
                return std::span(bytes).subspan(number * format.pageSize, format.pageSize);
            };
            std::vector<std::uint32_t> mapPages;
            // Page 2 is the definition of the catalog, followed by those of A and B. With a map
            // page after each one they stand on 2, 4 and 6, otherwise on 2, 3 and 4.
            for (const std::uint32_t definition : {2u, perTable ? 4u : 3u, perTable ? 6u : 4u}) {
                ASSERT_EQ(page(definition)[0], 0x02) << definition;
                const std::uint32_t used = MapPointer(page(definition), mapOffset);
                const std::uint32_t free = MapPointer(page(definition), mapOffset + 4);
                EXPECT_EQ(free, used + 1) << definition;
                mapPages.push_back(used >> 8);
                if (perTable) {
                    EXPECT_EQ(used, (definition + 1) << 8) << definition;
                    EXPECT_EQ(page(definition + 1)[0], 0x01);
                    EXPECT_EQ(GetU16(page(definition + 1), format.dataRowCountOffset), 2u);
                }
            }
            if (!perTable) {
                // A set drops duplicates, so size 1 means that all three definitions point to the
                // same map page.
                EXPECT_EQ(std::set(mapPages.begin(), mapPages.end()).size(), 1u);
            }
        }
    }
}

}  // namespace
}  // namespace vexlor::mkmdb
