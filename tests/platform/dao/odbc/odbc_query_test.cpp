/*
 * Checks what queries return through three ODBC set-ups, one on SQLite and two on PostgreSQL,
 * against texts computed in the test itself. The same tables are created once per suite, and each
 * parameterised test opens its own read-only connection to the copy its driver reads. Column names
 * and kinds are available once a query is constructed, but rows need Execute and then a Fetch
 * before values are read. MixedText and SizedTexts feed both the SQL that fills the tables and the
 * expected values, so changing them moves both sides together. Tests outside the fixture cover
 * malformed UTF-8 and the quoting of names.
 */
#include "platform/dao/odbc/odbc_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/dao/odbc/odbc_catalog.h"
#include "platform/odbc/odbc_database.h"
#include "platform/odbc/odbc_exception.h"
#include "platform/odbc/odbc_text.h"
#include "support/odbc_test_sources.h"
#include "support/postgres_test_schema.h"
#include "support/temporary_directory.h"

using namespace vexlor::dao;
using namespace vexlor::odbc;

namespace {

using namespace odbc_test;

// A text of exactly that many UTF-16 units, made of characters of one to four UTF-8 bytes (a surrogate
// pair among them), so that pieces of any size end inside some character.
std::u16string MixedText(std::size_t length) {
    static const std::u16string characters[] = {u"a", u"\u00E9", u"\u20AC", u"\U0001F600", u"b"};
    std::u16string text;
    // A full cycle is six units, since U+1F600 takes two. The pair is not split at the end: for
    // length 4 the first three characters fill 3 units, the pair would make 5, and so a z
    // completes the text.
    for (std::size_t next = 0; text.size() < length; ++next) {
        const std::u16string& character = characters[next % std::size(characters)];
        text += text.size() + character.size() <= length ? character : u"z";
    }
    return text;
}

// Around the length of one piece read from the driver, and far beyond it.
const std::size_t kTextLengths[] = {0, 1, 4094, 4095, 4096, 4097, 8190, 8191, 20000};
const std::u16string kShortText = u"\u00E9\u20AC\u00FC 'q'";
constexpr std::size_t kLongTextLength = 5000;

// A long text of several MB, then texts that fill the grown text buffer exactly and one byte (or
// character) beyond it, an empty text and Null: the buffer holds one text and its closing zero.
constexpr std::size_t kBigTextLength = 3'000'000;  // MixedText's characters 500,000 times
// One cycle of MixedText: six UTF-16 units, or 1 + 2 + 3 + 4 + 1 = 11 bytes of UTF-8.
// kBigTextLength must stay a multiple of six, or repeating the cycle would no longer give the text
// whose bytes SizedTexts counts.
const std::u16string kMixedCycle = u"a\u00E9\u20AC\U0001F600b";

// RepeatSql and Repeated must expand this alike, one in SQL and the other in C++. A count of 0
// stands for the empty text, not for Null.
struct SizedText {
    std::u16string repeated;
    std::size_t times;
};

// The position in this list becomes the row's id, and the tests walk list and rows in step. The
// big text has 500,000 * 11 = 5,500,000 bytes, so the f's match it exactly and the e's pass it by
// one, while the d's, 3,000,001 of them, pass its count of UTF-16 units by one.
std::vector<SizedText> SizedTexts() {
    const std::size_t bigBytes = Utf8(MixedText(kBigTextLength)).size();
    return {{u"a", 4095},
            {u"b", 4096},
            {u"c", 4097},
            {kMixedCycle, kBigTextLength / kMixedCycle.size()},
            {u"d", kBigTextLength + 1},
            {u"e", bigBytes + 1},
            {u"f", bigBytes},
            {u"", 0}};
}

// Builds in memory the text that RepeatSql has the data source build, as the expected value.
std::u16string Repeated(const SizedText& text) {
    std::u16string repeated;
    for (std::size_t i = 0; i < text.times; ++i) {
        repeated += text.repeated;
    }
    return repeated;
}

// The text repeated, as SQL of the data source: the texts are too long for a command line.
std::string RepeatSql(const SizedText& text, bool postgres) {
    const std::string literal = SqlLiteral(Utf8(text.repeated));
    const std::string times = std::to_string(text.times);
    if (postgres) {
        return "repeat(" + literal + ", " + times + ")";
    }
    // hex(zeroblob(n)) gives 2n zeros, substr keeps n of them and replace turns each into the
    // literal: for 3 times a, 000000 becomes 000 and then aaa. With n = 0 the result is the empty
    // text.
    return "replace(substr(hex(zeroblob(" + times + ")), 1, " + times + "), '0', " + literal + ")";
}

// Ids in texts are positions in kTextLengths and ids in sized are positions in SizedTexts, which
// is why the tests read both tables ORDER BY id. The value for big, 9000000000, does not fit in 32
// bits.
std::string TestTablesSql(bool postgres) {
    std::string sql =
        "CREATE TABLE kinds (n_int INTEGER, n_small SMALLINT, short_text VARCHAR(40), long_text TEXT, big BIGINT, "
        "wide_varchar VARCHAR(300));"
        "INSERT INTO kinds VALUES (1, -2, " +
        SqlLiteral(Utf8(kShortText)) + ", " + SqlLiteral(Utf8(MixedText(kLongTextLength))) +
        ", 9000000000, 'x'), (NULL, NULL, NULL, NULL, NULL, NULL);"
        "CREATE TABLE texts (id INTEGER, body TEXT);";
    for (std::size_t i = 0; i < std::size(kTextLengths); ++i) {
        sql += "INSERT INTO texts VALUES (" + std::to_string(i) + ", " + SqlLiteral(Utf8(MixedText(kTextLengths[i]))) +
               ");";
    }
    sql += "CREATE TABLE sized (id INTEGER, body TEXT);";
    const std::vector<SizedText> sized = SizedTexts();
    // Runs one step past the list, so that id 8 holds Null after the eight texts. Whoever reads
    // the whole table must expect size() + 1 rows.
    for (std::size_t i = 0; i <= sized.size(); ++i) {
        sql += "INSERT INTO sized VALUES (" + std::to_string(i) + ", " +
               (i < sized.size() ? RepeatSql(sized[i], postgres) : std::string("NULL")) + ");";
    }
    return sql + "CREATE TABLE \"odd \"\"name\"\"\" (v INTEGER); INSERT INTO \"odd \"\"name\"\"\" VALUES (7);";
}

struct QueryDriver {
    const char* label;
    const char* source;
    bool postgres;
};

// GoogleTest finds this through argument-dependent lookup and shows the label when it prints a
// parameter; without it the struct would appear as raw bytes. It has to stay in QueryDriver's
// namespace.
void PrintTo(const QueryDriver& driver, std::ostream* out) {
    *out << driver.label;
}

constexpr QueryDriver kSqliteDriverCase{"Sqlite", kSqliteSource, false};
constexpr QueryDriver kPostgresAnsiCase{"PostgresAnsi", kPostgresSource, true};
constexpr QueryDriver kPostgresUnicodeCase{"PostgresUnicode", kPostgresUnicodeSource, true};

// The same tables in an SQLite file and in a PostgreSQL schema, read through each driver.
class OdbcQueryTest : public ::testing::TestWithParam<QueryDriver> {
protected:
    // GoogleTest runs this once for the instantiated suite, not once per driver, so all three
    // set-ups share the tables. The folder must exist before SqliteFile is called, because that
    // dereferences s_folder.
    static void SetUpTestSuite() {
        OdbcTestSources::Get();
        s_folder = std::make_unique<test_support::TemporaryDirectory>();
        BuildSqliteDatabase(SqliteFile(), TestTablesSql(false));
        s_schema = std::make_unique<PostgresTestSchema>(TestTablesSql(true));
    }
    static void TearDownTestSuite() {
        s_schema.reset();
        s_folder.reset();
    }

    void SetUp() override {
        const OdbcTestSources& sources = OdbcTestSources::Get();
        const QueryDriver& driver = GetParam();
        const std::string options = driver.postgres ? sources.PostgresLogin() : "Database=" + SqliteFile() + ";";
        // A failed ASSERT in SetUp keeps the test body from running on a closed database.
        // noOdbcDialog rules out a login dialog, which would leave an unattended run waiting.
        ASSERT_TRUE(m_database.OpenEx(sources.ConnectString(driver.source, options),
                                      CDatabase::openReadOnly | CDatabase::noOdbcDialog));
    }

    static std::string SqliteFile() { return s_folder->FilePath("tables.sqlite"); }

    // The table's name as the query names it: in the test's schema on PostgreSQL.
    std::u16string Table(const std::u16string& name) const {
        if (!GetParam().postgres) {
            return name;
        }
        const std::string& schema = s_schema->Name();
        // Widening byte by byte is right for ASCII names alone. Some queries use the result bare
        // and SelectAll quotes it; PostgreSQL folds bare names to lower case, so the schema needs
        // a plain lower-case name for both forms to reach it.
        return std::u16string(schema.begin(), schema.end()) + u"." + name;
    }

    // QuotedName quotes the parts around a dot separately, so schema and table remain two names.
    // The quote character comes from the open connection; a closed database would answer with a
    // blank and the name would stay bare.
    std::u16string SelectAll(const std::u16string& table) const {
        return u"SELECT * FROM " + QuotedName(Table(table), m_database.GetIdentifierQuoteChar());
    }

    // Reads from the query's current position to its end, so Execute must come first, and rows
    // fetched earlier are not in the result.
    static std::vector<std::vector<OdbcValue>> ReadAll(OdbcQuery& query) {
        std::vector<std::vector<OdbcValue>> rows;
        while (query.Fetch()) {
            std::vector<OdbcValue> row;
            for (std::size_t column = 0; column < query.Columns().size(); ++column) {
                row.push_back(query.Read(column));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    CDatabase m_database;

    // Static because SetUpTestSuite fills them before a fixture object exists. TearDownTestSuite
    // releases them after the last test, when the fixtures' connections are gone.
    static std::unique_ptr<test_support::TemporaryDirectory> s_folder;
    static std::unique_ptr<PostgresTestSchema> s_schema;
};

std::unique_ptr<test_support::TemporaryDirectory> OdbcQueryTest::s_folder;
std::unique_ptr<PostgresTestSchema> OdbcQueryTest::s_schema;

// There is no Execute here: the description must be ready after construction. Size decides the
// kind as well as type, since VARCHAR(40) is Text but VARCHAR(300) is LongText, and BIGINT falls
// under Other.
TEST_P(OdbcQueryTest, DescribesEachColumnWithItsNameAndKind) {
    const OdbcQuery query(m_database, SelectAll(u"kinds"));
    std::vector<std::u16string> names;
    std::vector<OdbcColumnKind> kinds;
    for (const OdbcColumn& column : query.Columns()) {
        names.push_back(column.name);
        kinds.push_back(column.kind);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"n_int", u"n_small", u"short_text", u"long_text", u"big",
                                                  u"wide_varchar"}));
    EXPECT_EQ(kinds,
              (std::vector<OdbcColumnKind>{OdbcColumnKind::Long, OdbcColumnKind::Integer, OdbcColumnKind::Text,
                                           OdbcColumnKind::LongText, OdbcColumnKind::Other, OdbcColumnKind::LongText}));
}

TEST_P(OdbcQueryTest, ReadsEveryKindAndNull) {
    OdbcQuery values(m_database, SelectAll(u"kinds") + u" WHERE n_int = 1");
    values.Execute();
    auto rows = ReadAll(values);
    ASSERT_EQ(rows.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts of 5000 units. The
    // cell is then blanked, so that the rest of the row can be compared, and printed, as a whole.
    EXPECT_TRUE(rows[0][3] == OdbcValue(MixedText(kLongTextLength))) << "the long text differs";
    rows[0][3] = std::monostate{};
    // Variants are equal only if they hold the same alternative, so SMALLINT must arrive as
    // int16_t and INTEGER as int32_t. The BIGINT column arrives as text.
    EXPECT_EQ(rows[0], (std::vector<OdbcValue>{std::int32_t{1}, std::int16_t{-2}, kShortText, std::monostate{},
                                               u"9000000000", u"x"}));

    OdbcQuery nulls(m_database, SelectAll(u"kinds") + u" WHERE n_int IS NULL");
    nulls.Execute();
    EXPECT_EQ(ReadAll(nulls), (std::vector<std::vector<OdbcValue>>{std::vector<OdbcValue>(6, std::monostate{})}));
}

TEST_P(OdbcQueryTest, LongTextsArriveWholeWhateverTheirLength) {
    OdbcQuery query(m_database, u"SELECT body FROM " + Table(u"texts") + u" ORDER BY id");
    query.Execute();
    for (const std::size_t length : kTextLengths) {
        ASSERT_TRUE(query.Fetch());
        const OdbcValue value = query.Read(0);
        // This holds for length 0 too: an empty text must arrive as a text and not as Null, which
        // is std::monostate.
        ASSERT_TRUE(std::holds_alternative<std::u16string>(value)) << length;
        const auto& text = std::get<std::u16string>(value);
        EXPECT_EQ(text.size(), length);
        EXPECT_TRUE(text == MixedText(length)) << "length " << length;
    }
    EXPECT_FALSE(query.Fetch());
}

// Tables from Unicode that together tell every UTF-16 unit: its low byte and its high byte.
struct UnitTables {
    // For the euro sign, 0x20AC, low gives 0xAC and high gives 0x20. A wrong unit that happens to
    // share one byte with the right one still differs in the other table.
    UnitTables() : low(65536), high(65536) {
        for (std::size_t unit = 0; unit < low.size(); ++unit) {
            low[unit] = static_cast<char>(unit & 0xFF);
            high[unit] = static_cast<char>(unit >> 8);
        }
    }
    std::vector<char> low;
    std::vector<char> high;
};

std::string SingleByte(const std::u16string& text, const std::vector<char>& table) {
    // Room for one byte per UTF-16 unit, which the conversion must not exceed; its return value is
    // the count written and cuts the string to length.
    std::string converted(text.size(), '\0');
    converted.resize(SingleByteFromUtf16(text, table.data(), converted.data()));
    return converted;
}

// Reads column 0 with Read and columns 1 and 2, the same column again, with ReadText: the text read
// straight into a code page is Read's text converted, whichever C type the driver is asked for.
void ExpectReadTextAgreesWithRead(OdbcQuery& query, std::size_t rows) {
    const UnitTables tables;
    query.Execute();
    for (std::size_t row = 0; row < rows; ++row) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
        // query. The row count must be exact, as the Fetch after the loop has to fail.
        ASSERT_TRUE(query.Fetch());
        const OdbcValue value = query.Read(0);
        std::string low = "untouched";
        std::string high = "untouched";
        const bool lowRead = query.ReadText(1, tables.low.data(), low);
        const bool highRead = query.ReadText(2, tables.high.data(), high);
        const auto* wide = std::get_if<std::u16string>(&value);
        ASSERT_EQ(lowRead, wide != nullptr) << "row " << row;
        ASSERT_EQ(highRead, wide != nullptr) << "row " << row;
        // For Null, ReadText must return false and leave the caller's string alone, which the word
        // stored beforehand reveals.
        if (wide == nullptr) {
            EXPECT_EQ(low, "untouched");
            continue;
        }
        EXPECT_TRUE(low == SingleByte(*wide, tables.low)) << "row " << row << ", length " << wide->size();
        EXPECT_TRUE(high == SingleByte(*wide, tables.high)) << "row " << row << ", length " << wide->size();
    }
    EXPECT_FALSE(query.Fetch());
}

TEST_P(OdbcQueryTest, ReadTextGivesReadsTextInTheCodePage) {
    OdbcQuery texts(m_database, u"SELECT body, body, body FROM " + Table(u"texts") + u" ORDER BY id");
    ExpectReadTextAgreesWithRead(texts, std::size(kTextLengths));
    OdbcQuery sized(m_database, u"SELECT body, body, body FROM " + Table(u"sized") + u" ORDER BY id");
    ExpectReadTextAgreesWithRead(sized, SizedTexts().size() + 1);
    OdbcQuery kinds(m_database, u"SELECT short_text, short_text, short_text FROM " + Table(u"kinds"));
    // No ORDER BY is needed, because values are compared within a row; one of the two rows is
    // Null.
    ExpectReadTextAgreesWithRead(kinds, 2);
}

TEST_P(OdbcQueryTest, ReadTextKeepsEveryByteOfTextsAroundTheBufferSize) {
    const UnitTables tables;
    OdbcQuery query(m_database, u"SELECT body FROM " + Table(u"sized") + u" ORDER BY id");
    query.Execute();
    for (const SizedText& sized : SizedTexts()) {
        ASSERT_TRUE(query.Fetch());
        std::string text = "untouched";
        ASSERT_TRUE(query.ReadText(0, tables.low.data(), text));
        // The expected text does not come from Read, so an error that Read and ReadText have in
        // common shows up here.
        const std::u16string expected = Repeated(sized);
        EXPECT_TRUE(text == SingleByte(expected, tables.low))
            << "length " << expected.size() << " read as " << text.size();
    }
    ASSERT_TRUE(query.Fetch());
    std::string text = "untouched";
    EXPECT_FALSE(query.ReadText(0, tables.low.data(), text));
    EXPECT_EQ(text, "untouched");
}

// Bytes of SQLite texts that may start, continue or break a UTF-8 sequence.
std::string RandomBytes(std::mt19937& random) {
    static const unsigned char kBytes[] = {'a',  0x00, 0x7F, 0x80, 0x8F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xDF, 0xE0,
                                           0xE2, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFC, 0xFE, 0xFF};
    std::string text(random() % 12, '\0');
    for (char& byte : text) {
        byte = static_cast<char>(kBytes[random() % std::size(kBytes)]);
    }
    return text;
}

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : bytes) {
        // Without the cast a byte such as 0xC3 is negative where char is signed, and the shift
        // would give a negative index. With it, 0xC3 becomes C and 3.
        hex += kDigits[static_cast<unsigned char>(byte) >> 4];
        hex += kDigits[static_cast<unsigned char>(byte) & 0xF];
    }
    return hex;
}

// SQLite keeps whatever bytes a text is given; SQLite ODBC hands them out unchanged as SQL_C_CHAR and
// decodes them in its own way for SQL_C_WCHAR. Reading them straight into a code page must give what
// the wide read gives, for sequences that are not UTF-8 as well.
TEST(SqliteTextTest, ReadTextDecodesBytesThatAreNotUtf8AsTheDriverDoes) {
    const test_support::TemporaryDirectory folder;
    const std::string file = folder.FilePath("bytes.sqlite");
    std::mt19937 random(20261221);
    // Sequences beyond U+10FFFF, overlong, a surrogate, cut at the end; then random ones.
    std::vector<std::string> texts = {"\xF4\x8F\xBF\xBF",
                                      "\xF4\x90\x80\x80",
                                      "\xF0\x8F\x8F\x8F",
                                      "\xF3\xBF\xBF\xBF",
                                      "\xE0\x80\x80",
                                      "\xED\xA0\x80",
                                      "\xC3",
                                      "a\xE2\x82"};
    while (texts.size() < 2500) {
        texts.push_back(RandomBytes(random));
    }
    std::string sql = "CREATE TABLE bytes (id INTEGER, body TEXT); INSERT INTO bytes VALUES ";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Casting a blob to TEXT stores its bytes unchanged, zero bytes and broken sequences
        // included, which a quoted literal could not carry.
        sql += (i == 0 ? "(" : ", (") + std::to_string(i) + ", CAST(X'" + Hex(texts[i]) + "' AS TEXT))";
    }
    BuildSqliteDatabase(file, sql);
    CDatabase database;
    ASSERT_TRUE(database.OpenEx(OdbcTestSources::Get().ConnectString(kSqliteSource, "Database=" + file + ";"),
                                CDatabase::openReadOnly | CDatabase::noOdbcDialog));
    OdbcQuery query(database, u"SELECT body, body, body FROM bytes ORDER BY id");
    ExpectReadTextAgreesWithRead(query, texts.size());
}

// Drivers without wide texts hand out UTF-8 (psqlODBC's ANSI driver, whatever its client encoding):
// converted straight into the code page, it gives the bytes its UTF-16 gives, bytes that are not
// UTF-8 included.
TEST(Utf8TextTest, StraightIntoTheCodePageIsAsThroughUtf16) {
    const UnitTables tables;
    std::mt19937 random(1221);
    for (int i = 0; i < 5000; ++i) {
        const std::string bytes = RandomBytes(random);
        for (const std::vector<char>* table : {&tables.low, &tables.high}) {
            // One byte per source byte is reserved, so SingleByteFromUtf8 must not write more than
            // it reads.
            std::string text(bytes.size(), '\0');
            text.resize(SingleByteFromUtf8(bytes, table->data(), text.data()));
            EXPECT_TRUE(text == SingleByte(Utf16FromUtf8(bytes), *table)) << Hex(bytes);
        }
    }
}

TEST_P(OdbcQueryTest, RunsAgainFromTheFirstRow) {
    OdbcQuery query(m_database, u"SELECT id FROM " + Table(u"texts") + u" ORDER BY id");
    query.Execute();
    ASSERT_TRUE(query.Fetch());
    ASSERT_TRUE(query.Fetch());
    EXPECT_EQ(query.Read(0), OdbcValue(std::int32_t{1}));
    // Execute must restart at id 0 from each state: here with seven of nine rows unread, then with
    // none fetched, and below after the last row.
    query.Execute();
    query.Execute();
    const auto rows = ReadAll(query);
    ASSERT_EQ(rows.size(), std::size(kTextLengths));
    EXPECT_EQ(rows.front().front(), OdbcValue(std::int32_t{0}));
    query.Execute();
    EXPECT_EQ(ReadAll(query), rows);
}

TEST_P(OdbcQueryTest, QuotedNamesReachTablesWhateverTheirCharacters) {
    EXPECT_EQ(m_database.GetIdentifierQuoteChar(), '"');
    OdbcQuery query(m_database, SelectAll(u"odd \"name\""));
    query.Execute();
    EXPECT_EQ(ReadAll(query), (std::vector<std::vector<OdbcValue>>{{std::int32_t{7}}}));
}

TEST_P(OdbcQueryTest, ListsTheTablesOfTheDataSource) {
    const std::vector<OdbcTableName> tables = ListTables(m_database);
    const std::u16string schema =
        GetParam().postgres ? std::u16string(s_schema->Name().begin(), s_schema->Name().end()) : u"";
    for (const std::u16string name : {u"kinds", u"texts", u"odd \"name\""}) {
        // The data source may list further tables, so each expected one is searched for. Names
        // come back unquoted, and SQLite's tables have an empty schema.
        EXPECT_TRUE(std::any_of(tables.begin(), tables.end(), [&](const OdbcTableName& table) {
            return table.name == name && table.schema == schema;
        })) << std::string(name.begin(), name.end());
    }
}

TEST_P(OdbcQueryTest, RefusedStatementRaisesTheDriversDiagnostics) {
    try {
        // Constructor and Execute are both inside the try block, so the refusal may come from
        // either.
        OdbcQuery query(m_database, SelectAll(u"no_such_table"));
        query.Execute();
        FAIL() << "the data source accepted a query on a missing table";
    } catch (const CDBException& error) {
        ASSERT_FALSE(error.m_diagnostics.empty());
        const OdbcDiagnostic& first = error.m_diagnostics.front();
        // 42P01 is PostgreSQL's state for an undefined table, while HY000 is ODBC's general error,
        // so for SQLite it is the message that identifies the cause.
        EXPECT_EQ(first.state, GetParam().postgres ? "42P01" : "HY000");
        EXPECT_NE(first.message.find("no_such_table"), std::string::npos) << first.message;
    }
}

// The label ends the test's name, so labels must be unique and made of ASCII letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, OdbcQueryTest,
                         ::testing::Values(kSqliteDriverCase, kPostgresAnsiCase, kPostgresUnicodeCase),
                         [](const auto& test) { return std::string(test.param.label); });

struct QuotingCase {
    std::u16string name;
    char quote;
    std::u16string quoted;
};

// Names split at dots, and just the quote character in use is doubled: a"b.c d becomes "a""b"."c
// d", while a`b in double quotes keeps its backtick. A blank, ODBC's answer where quoting is not
// supported, leaves the name as it is.
TEST(QuotedNameTest, QuotesEachPartAndDoublesTheQuoteCharacter) {
    const QuotingCase cases[] = {
        {u"dbo.ZV_SCRIPT", '"', u"\"dbo\".\"ZV_SCRIPT\""},
        {u"ZV_SCRIPT", '`', u"`ZV_SCRIPT`"},
        {u"a\"b.c d", '"', u"\"a\"\"b\".\"c d\""},
        {u"a`b", '"', u"\"a`b\""},
        {u"catalog.schema.table", '"', u"\"catalog\".\"schema\".\"table\""},
        {u"schema.table", ' ', u"schema.table"},
    };
    for (const QuotingCase& test : cases) {
        EXPECT_TRUE(QuotedName(test.name, test.quote) == test.quoted)
            << std::string(test.name.begin(), test.name.end());
    }
}

TEST(IdentifierQuoteTest, ClosedDatabaseQuotesNothing) {
    EXPECT_EQ(CDatabase().GetIdentifierQuoteChar(), ' ');
}

}  // namespace
