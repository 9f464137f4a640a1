/*
 * Checks CheckOdbcConnection, which tests the data source of a database through ODBC first and
 * through the database engine afterwards, and the helpers that build its connect strings and its
 * version query. The fixture copies a source case into the settings, runs the check with a
 * recording front end and examines the boxes. The caption tells the two stages apart: a failed
 * ODBC step shows the "Data Source Problem" caption, a failed engine step the plain title. Most
 * tests talk to the real SQLite and PostgreSQL sources that OdbcTestSources provides; the tests of
 * the string helpers need no connection.
 */
#include "database/odbc_connection_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "database/schema_name.h"
#include "decoding/connection_settings.h"
#include "platform/dao/dao_workspace.h"
#include "platform/framework/application.h"
#include "platform/framework/message_box.h"
#include "platform/odbc/odbc_database.h"
#include "support/odbc_test_sources.h"
#include "support/recording_front_end.h"
#include "support/temporary_directory.h"

using namespace vexlor::dao;
using namespace vexlor::database;
using namespace vexlor::decoding;
using namespace vexlor::framework;
using namespace vexlor::odbc;

namespace {

using namespace odbc_test;

constexpr const char* kDataSourceProblemCaption = "Vexlor - Data Source Problem";

std::string NoOptions() {
    return "";
}
std::string Login() {
    return OdbcTestSources::Get().PostgresLogin();
}
std::string LoginEndingInSemicolon() {
    return OdbcTestSources::Get().PostgresLogin() + ";";
}
// Already ends in a semicolon, and the connect string adds one more, so this case also checks that
// the driver copes with an empty part at the end.
std::string SqliteOptionsEndingInSemicolon() {
    return "NoCreat=1;Timeout=2000;";
}

// A data source as the configuration table and the schema file describe it.
struct SourceCase {
    const char* label;
    const char* source;
    // A function and not a string, because the cases are built while the test program starts up.
    // The login is thus asked for only when a test uses the case.
    std::string (*options)();
    // A std::string, since some names contain a zero byte, at which a plain C string would end.
    std::string schema;
};

// The SQLite data source, connected without options, with a schema name.
SourceCase SqliteWithSchema(const char* label, std::string schema) {
    return {label, kSqliteSource, &NoOptions, std::move(schema)};
}

void PrintTo(const SourceCase& source, std::ostream* out) {
    *out << source.label;
}

// The text of message 15272 up to the driver's texts.
std::string ConnectErrorHead(const std::string& source) {
    // Covers the part that Vexlor writes itself. What follows comes from the driver, so most tests
    // compare only this start and look for single parts in the rest.
    return "Error connecting to ODBC data source '" + source + "'\n\nError Code -1, ";
}

class OdbcConnectionCheckTest : public ::testing::Test {
protected:
    // Asks for the sources before the test body runs, because cases that use NoOptions would
    // otherwise connect without having touched OdbcTestSources.
    void SetUp() override { OdbcTestSources::Get(); }

    // Fills the three settings the check works with; options() is called here, at run time.
    void UseSource(const SourceCase& source) {
        m_settings.dataSourceName = source.source;
        m_settings.connectOptions = source.options();
        m_settings.schemaName = source.schema;
    }

    // Runs the check on a source whose ODBC steps fail: false, and the one box of message 15272.
    const RecordingFrontEnd::Box& CheckExpectingOdbcFailure(const SourceCase& source) {
        UseSource(source);
        EXPECT_FALSE(CheckOdbcConnection(m_settings, m_workspace, m_frontEnd));
        // A second box could only come from the engine step, which must not run once an ODBC step
        // has failed.
        EXPECT_EQ(m_frontEnd.boxes.size(), 1u) << "the engine step is not attempted";
        // The function returns a reference, so it cannot use ASSERT, which needs a void function.
        // An empty box is returned instead, and the caller's expectations fail without reading
        // from an empty list. It is static so that the reference stays valid.
        if (m_frontEnd.boxes.empty()) {
            static const RecordingFrontEnd::Box none{};
            return none;
        }
        const auto& box = m_frontEnd.boxes.front();
        EXPECT_EQ(box.caption, kDataSourceProblemCaption);
        EXPECT_EQ(box.style, unsigned{MB_OK | MB_ICONEXCLAMATION});
        EXPECT_TRUE(box.text.starts_with(ConnectErrorHead(source.source))) << box.text;
        // Driver texts are passed on to the user, so each expected failure is also checked for the
        // password, whatever the driver put into its message.
        EXPECT_EQ(box.text.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
        EXPECT_EQ(box.text.find("DSN="), std::string::npos) << "no connect string in the message";
        // Refers to the front end's list, so it is valid only until another box is recorded.
        return box;
    }

    // Looks at the caption and not at the number of boxes, so a failure in the engine step, which
    // has another caption, does not count.
    bool HasDataSourceProblemBox() const {
        for (const auto& box : m_frontEnd.boxes) {
            if (box.caption == kDataSourceProblemCaption) {
                return true;
            }
        }
        return false;
    }

    // The application whose name captions the boxes.
    CWinApp m_app{"Vexlor"};
    RecordingFrontEnd m_frontEnd;
    ConnectionSettingSet m_settings;
    CDaoWorkspace m_workspace;
};

// The two inputs of the connect string helpers with the ODBC and DAO forms expected from them.
struct TextsCase {
    const char* dataSourceName;
    const char* connectOptions;
    const char* odbcConnect;
    const char* daoConnect;
};

void PrintTo(const TextsCase& texts, std::ostream* out) {
    *out << texts.odbcConnect;
}

class ConnectStringTest : public ::testing::TestWithParam<TextsCase> {};

// The semicolon is added whether or not the options end in one: "A=1" gives "DSN=Name;A=1;",
// "A=1;" gives "DSN=Name;A=1;;" and no options give "DSN=Name;;". The DAO form is the same text
// after "ODBC;".
TEST_P(ConnectStringTest, AppendsTheOptionsAndOneSemicolonToTheDataSourceName) {
    const TextsCase& texts = GetParam();
    EXPECT_EQ(OdbcConnectString(texts.dataSourceName, texts.connectOptions), texts.odbcConnect);
    EXPECT_EQ(DaoConnectString(texts.dataSourceName, texts.connectOptions), texts.daoConnect);
}

INSTANTIATE_TEST_SUITE_P(Options, ConnectStringTest,
                         ::testing::Values(TextsCase{"Name", "A=1;", "DSN=Name;A=1;;", "ODBC;DSN=Name;A=1;;"},
                                           TextsCase{"Name", "", "DSN=Name;;", "ODBC;DSN=Name;;"},
                                           TextsCase{"Name", "A=1", "DSN=Name;A=1;", "ODBC;DSN=Name;A=1;"},
                                           TextsCase{"", "", "DSN=;;", "ODBC;DSN=;;"},
                                           TextsCase{"My Source", "UID=u;PWD=p;", "DSN=My Source;UID=u;PWD=p;;",
                                                     "ODBC;DSN=My Source;UID=u;PWD=p;;"}));

TEST(VersionQueryTest, PutsTheSchemaNameBeforeTheSystemTable) {
    // The name is put in as it stands, without quotes, which is why IsQueryableSchemaName has to
    // judge it before the query is sent.
    EXPECT_EQ(VersionQuery("TRELVO"), "SELECT SCHEMA_VERSION FROM TRELVO.ZV_DTLSYSTEM");
    // An empty name leaves the dot in place. The data sources answer that with a syntax error, as
    // the cases with an empty schema name further down expect.
    EXPECT_EQ(VersionQuery(""), "SELECT SCHEMA_VERSION FROM .ZV_DTLSYSTEM");
}

// Names that cannot end before ".ZV_DTLSYSTEM" pass; a name holding what ends it and starts more SQL
// does not.
TEST(SchemaNameRuleTest, PassesNamesThatCannotEndEarly) {
    // Accepted are letters, digits, a few signs, bytes above ASCII and dots, with white space only
    // at the ends. Between quotes, brackets or backquotes nearly anything goes, as long as the
    // closing sign is doubled inside: "ma""in" is one name, while "ma"in" ends after ma.
    for (const std::string name : {"",
                                   "vexlor",
                                   "TRELVO_01",
                                   "A$B#C@D",
                                   "_",
                                   "9",
                                   "\xE9t\xE9",
                                   " main",
                                   "main  ",
                                   "main\r\n",
                                   " \t\n",
                                   "db.schema",
                                   "main.",
                                   "\"main\"",
                                   "[main]",
                                   "`main`",
                                   "\"my schema; x\"",
                                   "[a -- b /* c]",
                                   "\"ma\"\"in\"",
                                   "[ma]]in]",
                                   "``` `",
                                   "\"\"",
                                   "[my db].\"dbo\"",
                                   " [main] "}) {
        EXPECT_TRUE(IsQueryableSchemaName(name)) << name;
    }
    // Holds std::string values because two names contain a zero byte. Their lengths, 6 and 7, are
    // given so that the text does not stop at that byte.
    for (const std::string& name : std::vector<std::string>{"a b",
                                                            "x;DROP TABLE y",
                                                            "main;",
                                                            "x'--",
                                                            "a-b",
                                                            "a\tb",
                                                            "a\nb",
                                                            "a/*b*/",
                                                            "main --",
                                                            "ma\"in",
                                                            "ma]in",
                                                            "ma[in]",
                                                            "'main'",
                                                            "\"main",
                                                            "main\"",
                                                            "[main",
                                                            "main]",
                                                            "\"ma\"in\"",
                                                            "[ma]in]",
                                                            "\"main\"x",
                                                            "x\"main\"",
                                                            "\"main\";",
                                                            "[main] x",
                                                            "`ma`in`",
                                                            std::string("main\0x", 6),
                                                            std::string("\"ma\0in\"", 7),
                                                            "(SELECT 1)",
                                                            "main,x"}) {
        EXPECT_FALSE(IsQueryableSchemaName(name)) << name;
    }
}

TEST(VersionSetTest, BindsOneFieldAndOpensAsSnapshot) {
    CDatabase database;
    // The database is never opened: the record set can be built and its bindings listed without a
    // connection.
    CVersionSet versions(&database);
    EXPECT_EQ(versions.m_SCHEMA_LEVEL, 0);
    CFieldExchange fields;
    versions.DoFieldExchange(&fields);
    ASSERT_EQ(fields.Bindings().size(), 1u);
    EXPECT_EQ(fields.Bindings().front().column, "SCHEMA_LEVEL");
    // The binding has to point at the member of this very object, since that is where a fetched
    // value is to be stored.
    EXPECT_EQ(fields.Bindings().front().target, &versions.m_SCHEMA_LEVEL);
}

// Runs both tests below for every usable source. If only the second one fails for a source, its
// ODBC steps are fine and the engine step is at fault.
class ReachableSourceTest : public OdbcConnectionCheckTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(ReachableSourceTest, OdbcStepsPass) {
    UseSource(GetParam());
    // The result is ignored on purpose: it is also false when just the engine step fails, which is
    // not the concern of this test.
    CheckOdbcConnection(m_settings, m_workspace, m_frontEnd);
    // The text after << is evaluated only when the expectation fails, and then there is at least
    // one box, so front() is not called on an empty list.
    EXPECT_FALSE(HasDataSourceProblemBox()) << m_frontEnd.boxes.front().text;
}

TEST_P(ReachableSourceTest, PassesAllThreeSteps) {
    UseSource(GetParam());
    EXPECT_TRUE(CheckOdbcConnection(m_settings, m_workspace, m_frontEnd));
    EXPECT_TRUE(m_frontEnd.boxes.empty());
}

// Covers login data in the options and in the source itself, tables without rows, and the accepted
// ways to write a schema name. PostgreSQL folds an unquoted name to lower case, so VEXLOR finds
// the schema vexlor; the quoted name has to match exactly.
INSTANTIATE_TEST_SUITE_P(
    Sources, ReachableSourceTest,
    ::testing::Values(
        SourceCase{"SqliteEmptyOptions", kSqliteSource, &NoOptions, kSqliteSchema},
        SourceCase{"SqliteOptionsEndingInSemicolon", kSqliteSource, &SqliteOptionsEndingInSemicolon, kSqliteSchema},
        SourceCase{"SqliteTableWithoutRows", kSqliteEmptySource, &NoOptions, kSqliteSchema},
        SourceCase{"Postgres", kPostgresSource, &Login, kPostgresSchema},
        SourceCase{"PostgresOptionsEndingInSemicolon", kPostgresSource, &LoginEndingInSemicolon, kPostgresSchema},
        SourceCase{"PostgresEmptyOptions", kPostgresLoginSource, &NoOptions, kPostgresSchema},
        SourceCase{"PostgresTableWithoutRows", kPostgresSource, &Login, kPostgresEmptySchema},
        SourceCase{"PostgresSchemaNameInAnotherCase", kPostgresSource, &Login, "VEXLOR"},
        SqliteWithSchema("SqliteQuoted", "\"main\""), SqliteWithSchema("SqliteBracketed", "[main]"),
        SqliteWithSchema("SqliteTrailingBlanks", "main  "), SqliteWithSchema("SqliteLineEnd", "main\r\n"),
        SqliteWithSchema("SqliteWhiteSpaceAroundBrackets", "\t[main] "),
        SourceCase{"PostgresQuoted", kPostgresSource, &Login, "\"vexlor\""}),
    [](const auto& test) { return std::string(test.param.label); });

// A source that fails in an ODBC step, with the two parts of the driver's diagnostics that
// identify the failure.
struct FailureCase {
    SourceCase source;
    const char* state;      // the SQL state the message shows
    const char* errorPart;  // a part of the driver's error text
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.source.label;
}

class UnusableSourceTest : public OdbcConnectionCheckTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UnusableSourceTest, ShowsTheDriversDiagnosticsAndSkipsTheEngine) {
    const FailureCase& failure = GetParam();
    const auto& box = CheckExpectingOdbcFailure(failure.source);
    // Searches for the state together with the words around it, so that the same characters
    // elsewhere in the driver's text do not count as a match.
    EXPECT_NE(box.text.find(std::string("\nState:") + failure.state + ",Native:"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(failure.errorPart), std::string::npos) << box.text;
}

// The cases follow the order of the steps: first sources that cannot be connected, then queries
// the data source rejects. The last three names pass the rule for schema names, so the error has
// to come from the driver. Inside quotes a doubled quote stands for one, which is why "ma""in"
// shows up as ma"in in the driver's message.
INSTANTIATE_TEST_SUITE_P(
    Sources, UnusableSourceTest,
    ::testing::Values(
        FailureCase{{"MissingDataSource", kMissingSource, &NoOptions, kSqliteSchema},
                    "IM002",
                    "Data source name not found and no default driver specified"},
        FailureCase{{"ServerDown", kPostgresDownSource, &Login, kPostgresSchema}, "08001", "Connection refused"},
        FailureCase{{"PostgresNoLogin", kPostgresSource, &NoOptions, kPostgresSchema}, "08001", "no password supplied"},
        FailureCase{{"PostgresEmptySchemaName", kPostgresSource, &Login, ""}, "42601", "syntax error"},
        FailureCase{{"SqliteEmptySchemaName", kSqliteSource, &NoOptions, ""}, "HY000", "syntax error"},
        FailureCase{{"PostgresSchemaWithoutSystemTable", kPostgresSource, &Login, kPostgresBareSchema},
                    "42P01",
                    "vexlor_bare.zv_dtlsystem"},
        FailureCase{{"PostgresMissingSchema", kPostgresSource, &Login, "no_such_schema"},
                    "42P01",
                    "no_such_schema.zv_dtlsystem"},
        FailureCase{{"SqliteSchemaWithoutSystemTable", kSqliteSource, &NoOptions, kSqliteSchemaWithoutTables},
                    "HY000",
                    "no such table: temp.ZV_DTLSYSTEM"},
        FailureCase{
            {"SqliteNameCharactersReachTheDriver", kSqliteSource, &NoOptions, "no$such#name@x"}, "HY000", "[SQLite]"},
        FailureCase{{"SqliteDoubledQuoteReachesTheDriver", kSqliteSource, &NoOptions, "\"ma\"\"in\""},
                    "HY000",
                    "ma\"in.ZV_DTLSYSTEM"},
        FailureCase{{"PostgresDoubledQuoteReachesTheServer", kPostgresSource, &Login, "\"vex\"\"lor\""},
                    "42P01",
                    "relation \"vex\"lor.zv_dtlsystem\""}),
    [](const auto& test) { return std::string(test.param.source.label); });

// Each name would end the identifier and hand the rest to the data source as SQL; the rule keeps the
// query from being sent.
class UnusableSchemaNameTest : public OdbcConnectionCheckTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(UnusableSchemaNameTest, FailsWithoutSendingTheQuery) {
    const SourceCase& source = GetParam();
    const auto& box = CheckExpectingOdbcFailure(source);
    // The whole text can be compared here because Vexlor writes all of it. The origin [Vexlor]
    // shows that no driver was involved: had the query been sent, the diagnostics would carry the
    // driver's own origin and text.
    EXPECT_EQ(box.text, ConnectErrorHead(source.source) +
                            "The schema name holds characters that cannot be used in a query.\n"
                            "\nState:42000,Native:0,Origin:[Vexlor]\n");
}

// Several names would yield a query that works. "main.ZV_DTLSYSTEM --" gives "SELECT
// SCHEMA_VERSION FROM main.ZV_DTLSYSTEM --.ZV_DTLSYSTEM", where the comment swallows the appended
// table name. A check that relied on the data source to refuse such a name would therefore pass
// it.
INSTANTIATE_TEST_SUITE_P(Names, UnusableSchemaNameTest,
                         ::testing::Values(SqliteWithSchema("SqliteComment", "main.ZV_DTLSYSTEM --"),
                                           SqliteWithSchema("SqliteBlockComment", "main.ZV_DTLSYSTEM/*"),
                                           SqliteWithSchema("SqliteSemicolon", "main.ZV_DTLSYSTEM;"),
                                           SqliteWithSchema("SqliteUnmatchedQuote", "\"main"),
                                           SqliteWithSchema("SqliteUnmatchedBracket", "[main"),
                                           SqliteWithSchema("SqliteQuoteEndingEarly", "\"main\".ZV_DTLSYSTEM --\""),
                                           SqliteWithSchema("SqliteBracketEndingEarly", "[main].ZV_DTLSYSTEM --]"),
                                           SqliteWithSchema("SqliteQuoteInUnquotedName", "ma\"in"),
                                           SqliteWithSchema("SqliteZeroByte", std::string("main\0x", 6)),
                                           SourceCase{"PostgresSubquery", kPostgresSource, &Login,
                                                      "(SELECT 1 AS SCHEMA_VERSION) AS x --"}),
                         [](const auto& test) { return std::string(test.param.label); });

// Shortens the wait for a server that accepts a connection but stays silent, so that the test ends
// after about two seconds.
class OdbcTimeoutTest : public OdbcConnectionCheckTest {
protected:
    void SetUp() override {
        OdbcConnectionCheckTest::SetUp();
        // Has to be set before the check runs, because the workspace's value is the limit the ODBC
        // login uses.
        m_workspace.SetLoginTimeout(2);
    }
};

// With the default of 15 seconds the same server would keep the check waiting that long; without
// a time-out, for ever.
TEST_F(OdbcTimeoutTest, ServerThatNeverAnswersFailsAfterTheLoginTimeout) {
    // The returned box belongs to the front end and not to the temporary source case, so it may be
    // used after this statement.
    const auto& box = CheckExpectingOdbcFailure({"SilentServer", kSilentServerSource, &Login, kPostgresSchema});
    EXPECT_NE(box.text.find("timeout expired"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("\nState:08001,"), std::string::npos) << box.text;
}

// The ODBC steps hand the driver's bytes through unchanged, while the engine converts every text to
// the workspace's code page and cannot start without it: the data source answers ODBC, the engine's
// open fails, and the failure shows under message 15266.
TEST_F(OdbcConnectionCheckTest, EngineFailureShowsTheEngineErrorUnderMessage15266) {
    // Breaks only the engine step. The source itself is one of the usable ones, so the ODBC steps
    // before it still pass.
    m_workspace.SetCodePage("NO-SUCH-CODE-PAGE");
    UseSource({"Sqlite", kSqliteSource, &NoOptions, kSqliteSchema});
    const bool passed = CheckOdbcConnection(m_settings, m_workspace, m_frontEnd);

    EXPECT_FALSE(passed);
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    const auto& box = m_frontEnd.boxes.front();
    // The plain title and the style without an icon distinguish this box from the one a failed
    // ODBC step shows.
    EXPECT_EQ(box.caption, "Vexlor");
    EXPECT_EQ(box.style, unsigned{MB_OK});
    EXPECT_EQ(box.text,
              "Error connecting to ODBC data source 'VexlorSqlite'.\nThe database engine could not be started.");
}

// What the configuration row and the schema file add to the connect string comes with the database
// file: a text that asks what a database file may not is refused before anything connects.
struct RefusedTextCase {
    const char* label;
    // Comes from the ODBCINFO row. It is a std::string because one case appends a further setting
    // to the name of the source.
    std::string dataSourceName;
    std::string (*options)();
    // The middle of the message, which says where the setting stands and what it would do. The
    // fixed words before and after it are added in the test.
    std::string refusal;
};

void PrintTo(const RefusedTextCase& refused, std::ostream* out) {
    *out << refused.label;
}

class RefusedConnectTextTest : public OdbcConnectionCheckTest, public ::testing::WithParamInterface<RefusedTextCase> {};

TEST_P(RefusedConnectTextTest, ShowsTheRefusalAndConnectsNowhere) {
    const RefusedTextCase& refused = GetParam();
    m_settings.dataSourceName = refused.dataSourceName;
    m_settings.connectOptions = refused.options();
    m_settings.schemaName = kPostgresSchema;
    EXPECT_FALSE(CheckOdbcConnection(m_settings, m_workspace, m_frontEnd));
    // A single box, as the refusal ends the check: neither an ODBC step nor the engine gets to add
    // one of its own.
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    const auto& box = m_frontEnd.boxes.front();
    EXPECT_EQ(box.caption, kDataSourceProblemCaption);
    EXPECT_EQ(box.style, unsigned{MB_OK | MB_ICONEXCLAMATION});
    EXPECT_EQ(box.text, "Error connecting to ODBC data source '" + refused.dataSourceName +
                            "'.\n\nThe connect text of " + refused.refusal + "; Vexlor does not connect with it.");
    // The options of three cases contain the login, so the refusal must name the setting without
    // quoting the text it stands in.
    EXPECT_EQ(box.text.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
    // Reads the table over a separate connection. Both rows must still be there, which shows that
    // the DELETE in the ConnSettings case never ran.
    EXPECT_EQ(OdbcTestSources::Get().QueryPostgresAdminSql("SELECT schema_version FROM vexlor.zv_dtlsystem ORDER BY 1"),
              "42\n43\n");
}

// One case sets its keyword in the ODBCINFO row and three in the schema file, and the message has
// to say which. The keyword is shown in a fixed spelling: Servername in the options appears as
// SERVERNAME. The lambdas must not capture anything, or they would no longer convert to the plain
// function pointer in the struct.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedConnectTextTest,
    ::testing::Values(
        RefusedTextCase{"DriverInTheRow", std::string(kPostgresSource) + ";DRIVER=/tmp/libvexlor-none.so", &Login,
                        "the ODBC CONNECTION row sets DRIVER, which names a library by its path instead of a driver "
                        "registered with the driver manager"},
        RefusedTextCase{"ConnSettingsInTheSchemaFile", kPostgresSource,
                        [] { return Login() + ";ConnSettings={DELETE FROM vexlor.zv_dtlsystem};"; },
                        "the schema file sets ConnSettings, which the driver runs as SQL when it connects"},
        RefusedTextCase{
            "AnotherServerInTheSchemaFile", kPostgresSource, [] { return Login() + ";Servername=192.0.2.1;"; },
            "the schema file sets SERVERNAME, which sends the connection of data source '" +
                std::string(kPostgresSource) + "' to another server than its configuration names, with its login"},
        RefusedTextCase{"FileDsnInTheSchemaFile", kSqliteSource, [] { return std::string("FILEDSN=/tmp/x.dsn;"); },
                        "the schema file sets FILEDSN, which has the driver manager read a file DSN that may name "
                        "any library"}),
    [](const auto& test) { return std::string(test.param.label); });

// SQLite by default creates a database file that does not exist when it is opened. A check of a
// connection must not leave such a file behind.
TEST_F(OdbcConnectionCheckTest, AMissingSqliteFileIsNotCreated) {
    const test_support::TemporaryDirectory folder;
    const std::string missing = folder.FilePath("missing.sqlite");
    m_settings.dataSourceName = kSqliteSource;
    // The option comes after the DSN in the connect string and points the registered source at
    // another file.
    m_settings.connectOptions = "Database=" + missing + ";";
    m_settings.schemaName = kSqliteSchema;
    EXPECT_FALSE(CheckOdbcConnection(m_settings, m_workspace, m_frontEnd));
    // The missing file has to show up in an ODBC step already, so the engine never gets to open
    // it.
    EXPECT_TRUE(HasDataSourceProblemBox());
    // The folder is new and belongs to this test, so a file at this path could only have been made
    // by the check.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
