/*
 * Reads known tables through OdbcQuery and compares column kinds, values, nulls and long texts.
 * The suite runs one SQL script on an SQLite file and on a PostgreSQL schema, and each test opens
 * its own read-only connection through one of three driver set-ups, so nearly all expectations are
 * shared. A query can describe its columns once it is constructed; Execute runs it, Fetch moves to
 * the next row and Read takes one column of that row. The tests at the end cover the quoting of
 * names and need no data source.
 */
#include "platform/odbc/odbc_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/odbc/odbc_catalog.h"
#include "platform/odbc/odbc_database.h"
#include "platform/odbc/odbc_exception.h"
#include "support/odbc_test_sources.h"
#include "support/postgres_test_schema.h"
#include "support/temporary_directory.h"

namespace {

using namespace odbc_test;

// A text of exactly that many UTF-16 units, made of characters of one to four UTF-8 bytes (a surrogate
// pair among them), so that pieces of any size end inside some character.
std::u16string MixedText(std::size_t length) {
    // One round is 1+1+1+2+1 = 6 UTF-16 units and 1+2+3+4+1 = 11 bytes in UTF-8.
    static const std::u16string characters[] = {u"a", u"\u00E9", u"\u20AC", u"\U0001F600", u"b"};
    std::u16string text;
    for (std::size_t next = 0; text.size() < length; ++next) {
        const std::u16string& character = characters[next % std::size(characters)];
        // The pair must not be cut in half, so a z fills the last unit. For length 4, the first
        // three characters leave one unit, the emoji needs two, and the text ends in z.
        text += text.size() + character.size() <= length ? character : u"z";
    }
    return text;
}

// Around the length of one piece read from the driver, and far beyond it.
const std::size_t kTextLengths[] = {0, 1, 4094, 4095, 4096, 4097, 8190, 8191, 20000};
// Characters of two and three UTF-8 bytes, and apostrophes that have to survive the SQL literal.
const std::u16string kShortText = u"\u00E9\u20AC\u00FC 'q'";
// Beyond one piece in any encoding: 5000 UTF-16 units here are 9166 bytes in UTF-8.
constexpr std::size_t kLongTextLength = 5000;

std::string TestTablesSql() {
    std::string sql =
        "CREATE TABLE kinds (n_int INTEGER, n_small SMALLINT, short_text VARCHAR(40), long_text TEXT, big BIGINT, "
        "wide_varchar VARCHAR(300));"
        "INSERT INTO kinds VALUES (1, -2, " +
        SqlLiteral(Utf8(kShortText)) + ", " + SqlLiteral(Utf8(MixedText(kLongTextLength))) +
        ", 9000000000, 'x'), (NULL, NULL, NULL, NULL, NULL, NULL);"
        "CREATE TABLE texts (id INTEGER, body TEXT);";
    // The index is the id, so a query ordered by id returns the texts in the order of
    // kTextLengths.
    for (std::size_t i = 0; i < std::size(kTextLengths); ++i) {
        sql += "INSERT INTO texts VALUES (" + std::to_string(i) + ", " + SqlLiteral(Utf8(MixedText(kTextLengths[i]))) +
               ");";
    }
    // SQL doubles a quote inside a quoted name, so this table is called odd "name".
    return sql + "CREATE TABLE \"odd \"\"name\"\"\" (v INTEGER); INSERT INTO \"odd \"\"name\"\"\" VALUES (7);";
}

struct QueryDriver {
    const char* label;
    const char* source;
    bool postgres;
};

void PrintTo(const QueryDriver& driver, std::ostream* out) {
    *out << driver.label;
}

// The two PostgreSQL cases read the same schema and differ only in the data source, and so in the
// driver, that they connect through.
constexpr QueryDriver kSqliteDriverCase{"Sqlite", kSqliteSource, false};
constexpr QueryDriver kPostgresAnsiCase{"PostgresAnsi", kPostgresSource, true};
constexpr QueryDriver kPostgresUnicodeCase{"PostgresUnicode", kPostgresUnicodeSource, true};

// The same tables in an SQLite file and in a PostgreSQL schema, read through each driver.
class OdbcQueryTest : public ::testing::TestWithParam<QueryDriver> {
protected:
    static void SetUpTestSuite() {
        OdbcTestSources::Get();
        s_folder = std::make_unique<test_support::TemporaryDirectory>();
        BuildSqliteDatabase(SqliteFile(), TestTablesSql());
        s_schema = std::make_unique<PostgresTestSchema>(TestTablesSql());
    }
    static void TearDownTestSuite() {
        s_schema.reset();
        s_folder.reset();
    }

    void SetUp() override {
        const OdbcTestSources& sources = OdbcTestSources::Get();
        const QueryDriver& driver = GetParam();
        const std::string options = driver.postgres ? sources.PostgresLogin() : "Database=" + SqliteFile() + ";";
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a closed database.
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
        // Widening char by char is correct only for ASCII, which the schema names must therefore
        // be.
        return std::u16string(schema.begin(), schema.end()) + u"." + name;
    }

    std::u16string SelectAll(const std::u16string& table) const {
        // QuotedName splits at the dot, so schema s and table kinds become "s"."kinds" and not one
        // quoted name.
        return u"SELECT * FROM " + QuotedName(Table(table), m_database.GetIdentifierQuoteChar());
    }

    // Reads from the current position to the last row, each column once and from left to right.
    // The query is then used up, and another call needs a new Execute.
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

    // Lives longer than the queries on it, which are local to the test bodies.
    CDatabase m_database;

    static std::unique_ptr<test_support::TemporaryDirectory> s_folder;
    static std::unique_ptr<PostgresTestSchema> s_schema;
};

std::unique_ptr<test_support::TemporaryDirectory> OdbcQueryTest::s_folder;
std::unique_ptr<PostgresTestSchema> OdbcQueryTest::s_schema;

TEST_P(OdbcQueryTest, DescribesEachColumnWithItsNameAndKind) {
    // There is no Execute: constructing the query has to be enough to know its columns.
    const OdbcQuery query(m_database, SelectAll(u"kinds"));
    std::vector<std::u16string> names;
    std::vector<OdbcColumnKind> kinds;
    for (const OdbcColumn& column : query.Columns()) {
        names.push_back(column.name);
        kinds.push_back(column.kind);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"n_int", u"n_small", u"short_text", u"long_text", u"big",
                                                  u"wide_varchar"}));
    // The declared length counts: VARCHAR(40) is Text, but VARCHAR(300) is LongText like a TEXT
    // column. BIGINT has no kind of its own and falls under Other.
    EXPECT_EQ(kinds,
              (std::vector<OdbcColumnKind>{OdbcColumnKind::Long, OdbcColumnKind::Integer, OdbcColumnKind::Text,
                                           OdbcColumnKind::LongText, OdbcColumnKind::Other, OdbcColumnKind::LongText}));
}

TEST_P(OdbcQueryTest, ReadsEveryKindAndNull) {
    OdbcQuery values(m_database, SelectAll(u"kinds") + u" WHERE n_int = 1");
    values.Execute();
    auto rows = ReadAll(values);
    ASSERT_EQ(rows.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print 5000 characters. The cell is
    // then blanked, and the rest of the row can be compared with readable output.
    EXPECT_TRUE(rows[0][3] == OdbcValue(MixedText(kLongTextLength))) << "the long text differs";
    rows[0][3] = std::monostate{};
    // The type is compared along with the value, so the SMALLINT must arrive as 16 bits.
    // 9000000000 does not fit into 32 bits, and a column of kind Other is handed out as text.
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
        // The first text has length 0 and must come back as an empty string, not as the monostate
        // that stands for null.
        ASSERT_TRUE(std::holds_alternative<std::u16string>(value)) << length;
        const auto& text = std::get<std::u16string>(value);
        EXPECT_EQ(text.size(), length);
        EXPECT_TRUE(text == MixedText(length)) << "length " << length;
    }
    EXPECT_FALSE(query.Fetch());
}

TEST_P(OdbcQueryTest, RunsAgainFromTheFirstRow) {
    OdbcQuery query(m_database, u"SELECT id FROM " + Table(u"texts") + u" ORDER BY id");
    query.Execute();
    ASSERT_TRUE(query.Fetch());
    ASSERT_TRUE(query.Fetch());
    // Two fetches have passed id 0 and made id 1 the current row.
    EXPECT_EQ(query.Read(0), OdbcValue(std::int32_t{1}));
    // Rows are still unread here, and the second call follows without any fetch. Both times the
    // open result has to be dropped, so that reading starts at id 0 again.
    query.Execute();
    query.Execute();
    const auto rows = ReadAll(query);
    ASSERT_EQ(rows.size(), std::size(kTextLengths));
    EXPECT_EQ(rows.front().front(), OdbcValue(std::int32_t{0}));
    // This time the query was read to its end before it runs again.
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
    // SQLite tables are listed with an empty schema, PostgreSQL tables with the schema of the
    // suite.
    const std::u16string schema =
        GetParam().postgres ? std::u16string(s_schema->Name().begin(), s_schema->Name().end()) : u"";
    for (const std::u16string name : {u"kinds", u"texts", u"odd \"name\""}) {
        EXPECT_TRUE(std::any_of(tables.begin(), tables.end(), [&](const OdbcTableName& table) {
            return table.name == name && table.schema == schema;
        })) << std::string(name.begin(), name.end());
    }
}

TEST_P(OdbcQueryTest, RefusedStatementRaisesTheDriversDiagnostics) {
    try {
        // Construction stands inside the try block too, since a driver may reject the statement
        // when it is prepared or only when it is executed.
        OdbcQuery query(m_database, SelectAll(u"no_such_table"));
        query.Execute();
        FAIL() << "the data source accepted a query on a missing table";
    } catch (const CDBException& error) {
        ASSERT_FALSE(error.m_diagnostics.empty());
        const OdbcDiagnostic& first = error.m_diagnostics.front();
        // 42P01 is PostgreSQL's code for an undefined table, while the SQLite driver reports the
        // general error HY000.
        EXPECT_EQ(first.state, GetParam().postgres ? "42P01" : "HY000");
        EXPECT_NE(first.message.find("no_such_table"), std::string::npos) << first.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, OdbcQueryTest,
                         ::testing::Values(kSqliteDriverCase, kPostgresAnsiCase, kPostgresUnicodeCase),
                         [](const auto& test) { return std::string(test.param.label); });

struct QuotingCase {
    std::u16string name;
    char quote;
    std::u16string quoted;
};

TEST(QuotedNameTest, QuotesEachPartAndDoublesTheQuoteCharacter) {
    // Only the quote character in use is doubled, so a backtick between double quotes stays
    // single. In ODBC a blank means that names cannot be quoted, and the last name comes back
    // unchanged.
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
    // With the blank, QuotedName leaves names as they are.
    EXPECT_EQ(CDatabase().GetIdentifierQuoteChar(), ' ');
}

}  // namespace
