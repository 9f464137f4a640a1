/*
 * Builds the description of one sample database in memory, without writing a file. SampleDatabase
 * puts together tables that each aim at one difficulty of the storage format, plus links of both
 * kinds; the format version and text compression are the only things a caller can vary. The
 * contents are fixed or come from a generator with a constant seed, so each call yields the same
 * tables and a description can serve as the expected result for what was written from it. Cycle,
 * TextOrNull and NumberOrNull produce the values.
 */
#include "sample_databases.h"

#include <cstdint>
#include <limits>

namespace writer_test {

namespace {

using vexlor::mkmdb::ColumnType;
using vexlor::mkmdb::Table;
using vexlor::mkmdb::Value;

constexpr std::int32_t kLongMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kLongMax = std::numeric_limits<std::int32_t>::max();

// A text, or Null when absent is set.
Value TextOrNull(bool absent, const std::string& text) {
    // A default Value is the Null, so it is left untouched when absent is set.
    Value value;
    if (!absent) {
        value.emplace<std::string>(text);
    }
    return value;
}

Value NumberOrNull(bool absent, std::int32_t number) {
    Value value;
    if (!absent) {
        value.emplace<std::int32_t>(number);
    }
    return value;
}

// A text of the given length cycling through pattern.
std::string Cycle(const std::string& pattern, std::size_t length) {
    std::string text;
    text.reserve(length);
    while (text.size() < length) {
        text += pattern.substr(0, length - text.size());
    }
    return text;
}

Table ColumnKinds() {
    Table table{"Kinds",
                {{"T1", ColumnType::Text, 1},
                 {"T255", ColumnType::Text, 255},
                 {"L", ColumnType::Long},
                 {"I", ColumnType::Integer},
                 {"M", ColumnType::Memo}},
                {}};
    // The rows go from full-length text through all Nulls to the smallest and largest numbers.
    // Empty texts stand in another row than the Nulls because readers must be able to tell the two
    // apart.
    table.rows = {
        {"a", std::string(255, 'z'), 0, 0, "memo"},
        {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}},
        {"", "", kLongMin, -32768, ""},
        {"\x80", "   blanks around   ", kLongMax, 32767, "  "},
        {"\t", "x", -1, -1, std::monostate{}},
    };
    return table;
}

Table Texts() {
    Table table{
        "Texts", {{"Label", ColumnType::Text, 40}, {"Short", ColumnType::Text, 255}, {"Long", ColumnType::Memo}}, {}};
    const std::string all = PrintableWindows1252();
    // CR LF, lone LF, lone CR and the reversed LF CR in one text, so a reader or writer that
    // normalizes line ends is noticed.
    const std::string lineEnds = "CR LF\r\nLF\nCR\rLF CR\n\rend";
    // A hex escape in C++ takes in as many hex digits as follow, so a b or e after an accented
    // letter is written as \x62 or \x65 instead of the plain letter. The row "all 1252" respects
    // the 255 characters of its column through substr; the Memo beside it has no such limit.
    table.rows = {
        {"accents", "caf\xe9 \xfc\x62\x65r \x80 10", "Gr\xfc\xdf\x65 \x80 \x96 \x85"},
        {"all 1252", all.substr(0, 255), all},
        {"line ends", lineEnds, lineEnds + "\r\n"},
        {"tabs and blanks", "\tone\t\ttwo \t ", "  leading\ttab\t\ntrailing   \n   "},
        {"only euro", std::string(255, '\x80'), Cycle("\x80", 3000)},
        {"quotes", "say \"hi\", it's \\ fine", "'comment\r\nIf a = \"b\" Then\r\n"},
    };
    return table;
}

// Lengths around the inline limits (32/64 bytes), the compression limit (1024 characters) and the
// single-row limits of long values (2032 bytes in Jet3, 4076 in Jet4: 2038 two-byte characters).
Table MemoSizes() {
    Table table{"Memos", {{"Size", ColumnType::Long}, {"M", ColumnType::Memo}}, {}};
    const std::string pattern = "Attach \"~IEXPLORE.EXE~Main\"\r\n' caf\xe9 \x80\tx = 1\n";
    // The sizes come in groups of one below, at and one above a limit, for example 2031, 2032 and
    // 2033. The Size column repeats the length, so a failing row names its case.
    for (const std::int32_t size : {0,    1,    16,   31,   32,   33,   63,   64,   65,   1023, 1024, 1025,  2031,
                                    2032, 2033, 2037, 2038, 2039, 4075, 4076, 4077, 4153, 8152, 8153, 100000}) {
        table.rows.push_back({size, Cycle(pattern, static_cast<std::size_t>(size))});
    }
    // With 3,145,728 characters this value has to be spread over many pages.
    table.rows.push_back({3 * 1024 * 1024, Cycle(pattern + "\xe4\xf6", 3 * 1024 * 1024)});
    return table;
}

// Seven full texts that do not compress leave no room for eight short Memo values in the row.
Table CrowdedRow() {
    Table table{"Crowded", {}, {}};
    std::vector<Value> row;
    // 7 * 255 = 1785 characters take 3570 bytes in Jet4, since the euro sign has no one-byte form
    // there.
    for (int i = 0; i < 7; ++i) {
        table.columns.push_back({"T" + std::to_string(i), ColumnType::Text, 255});
        row.emplace_back(std::string(255, '\x80'));
    }
    // Lengths 20, 22 and so on up to 34 add 216 characters. Each value alone is short enough to
    // stay in the row; only together with the texts are they too much. The digit after the euro
    // sign makes the columns distinguishable.
    for (int i = 0; i < 8; ++i) {
        table.columns.push_back({"M" + std::to_string(i), ColumnType::Memo});
        row.emplace_back(Cycle("\x80" + std::to_string(i), 20 + i * 2));
    }
    table.rows.push_back(row);
    return table;
}

Table ManyRows() {
    Table table{"Many",
                {{"Id", ColumnType::Long},
                 {"Name", ColumnType::Text, 40},
                 {"Note", ColumnType::Text, 255},
                 {"Small", ColumnType::Integer},
                 {"Body", ColumnType::Memo}},
                {}};
    // A linear congruential generator with a constant seed. Unsigned arithmetic wraps at 32 bits
    // by definition, so the sequence is the same on each platform, and the shift drops the low
    // bits, which repeat after short periods.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (std::int32_t i = 0; i < 10000; ++i) {
        // True for rows 3, 10, 17 and so on, where Name and Body are both Null.
        const bool nulls = i % 7 == 3;
        // Values in braces are evaluated from left to right, so the length of Note is drawn before
        // that of Body. The Body length is drawn even when the value becomes Null. Small runs from
        // -32768 in row 0 to -22769 in row 9999 and so stays within an Integer.
        table.rows.push_back({i, TextOrNull(nulls, "row " + std::to_string(i)), Cycle("note \xe9 ", next(256)),
                              static_cast<std::int32_t>(i % 65536) - 32768,
                              TextOrNull(nulls, Cycle("body\r\n\x80 ", next(400)))});
    }
    return table;
}

Table NumbersOnly() {
    Table table{"Numbers", {{"A", ColumnType::Long}, {"B", ColumnType::Integer}}, {}};
    // Each column is Null once while the other has a value.
    table.rows = {{1, 2}, {std::monostate{}, 3}, {4, std::monostate{}}};
    return table;
}

// 70 Long columns make a fixed area of 280 bytes, so that Jet3 rows need jumps before their first text.
Table ManyColumns() {
    Table table{"Wide", {}, {}};
    for (int i = 0; i < 70; ++i) {
        table.columns.push_back({"N" + std::to_string(i), ColumnType::Long});
    }
    for (int i = 0; i < 10; ++i) {
        table.columns.push_back({"S" + std::to_string(i), ColumnType::Text, 100});
    }
    for (int r = 0; r < 12; ++r) {
        std::vector<Value> row;
        for (int i = 0; i < 70; ++i) {
            // The Nulls move by one column from row to row: N0, N3, N6 in row 0 and N2, N5, N8 in
            // row 1. A value names its place, 5002 being column N5 in row 2, so a shifted column
            // shows at once.
            row.push_back(NumberOrNull((i + r) % 3 == 0, i * 1000 + r));
        }
        for (int i = 0; i < 10; ++i) {
            // The remainder keeps lengths between 0 and 100, the limit of these columns. For S3 in
            // row 2 it is (111 + 22) % 101 = 32.
            row.push_back(TextOrNull((i + r) % 4 == 0, Cycle("s" + std::to_string(i), (i * 37 + r * 11) % 101)));
        }
        table.rows.push_back(row);
    }
    return table;
}

}  // namespace

std::string PrintableWindows1252() {
    std::string text;
    // The counter is an int because a single byte could never exceed 0xFF and the loop would not
    // end. Of the 224 values six are left out, DEL and the five that Windows-1252 leaves
    // unassigned, so the text has 218 characters.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte != 0x7F && byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D) {
            text.push_back(static_cast<char>(byte));
        }
    }
    return text;
}

vexlor::mkmdb::Database SampleDatabase(vexlor::mkmdb::JetVersion version, bool compressText) {
    vexlor::mkmdb::Database database;
    database.version = version;
    database.compressText = compressText;
    // The order counts: tests that read the file back expect the tables in the order given here.
    database.tables = {ColumnKinds(), Texts(),       MemoSizes(),   CrowdedRow(),
                       ManyRows(),    NumbersOnly(), ManyColumns(), Table{"Empty", {{"X", ColumnType::Text}}, {}}};
    // The names and paths contain blanks, backslashes and one accented letter, so links go through
    // the same character conversion as texts.
    database.accessLinks = {{"LinkedLocal", "Z:\\data\\Trelvo Archiv\\ar\xe7hive.mdb", "ZV_SCRIPT"},
                            {"LinkedShare", "\\\\server\\share\\t.mdb", "Other Name"}};
    database.odbcLinks = {{"OdbcScripts", "ODBC;DSN=Trelvo;DATABASE=trelvo", "dbo.ZV_SCRIPT"},
                          {"OdbcPlain", "DSN=Other", "public.zv_alias"}};
    return database;
}

}  // namespace writer_test
