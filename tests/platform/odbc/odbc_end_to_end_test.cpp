/*
 * Runs the Vexlor binary as a process of its own on generated Access databases whose script tables
 * live in an SQLite or PostgreSQL data source. The suite first puts the same scripts into each
 * data source; a test then writes a database that links to them, names the data source in ODBCINFO
 * or stores the scripts locally, and looks at exit code, error output and report. The local
 * database gives the yardstick, since a scan through links has to produce the same text. The
 * remaining tests expect refusals: of connect texts that would run something, and of reports that
 * would overwrite a file in use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/ice_test_encryptor.h"
#include "support/odbc_test_sources.h"
#include "support/postgres_test_schema.h"
#include "support/report_file.h"
#include "support/temporary_directory.h"
#include "support/trelvo_database_builder.h"
#include "support/vexlor_process.h"

namespace {

using namespace odbc_test;
using test_support::TemporaryDirectory;
using test_support::TrelvoDatabaseBuilder;

// A row of ZV_SCRIPT. Its version selects the source with the same name and version: Café has
// sources 1 and 2, and version 2 is the one expected in the report.
struct ScriptRow {
    std::string name;  // UTF-8, as the data sources hold it
    int currentVersion;
};
// A row of ZV_SCRIPT_SOURCE, which belongs to a script by name and version together.
struct SourceRow {
    std::string name;
    int version;
    std::string source;
};

// A source longer than a piece the driver hands out, its finding at the end.
std::string LongSource() {
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the e of the word is one.
    std::string source =
        "' Gr\xC3\xBC\xC3\x9F"
        "e\r\n";
    // Stops at the first size of 9000 bytes or more. The euro sign takes three bytes in UTF-8, so
    // the end of a piece can fall inside a character.
    for (int line = 0; source.size() < 9000; ++line) {
        source += "Edit(\"\xE2\x82\xAC " + std::to_string(line) + "\")\r\n";
    }
    return source + "Attach \"~IE4.EXE~Fen\xC3\xAAtre\"\r\nCOMBOBOX(\"\xC3\xA9t\xC3\xA9\")\r\n";
}

// Capitals, small letters and accented initials are mixed so that a different sort order would
// show when two reports are compared. "No source" has version 3 but no row in kSources, which
// covers a script whose source is not found.
const std::vector<ScriptRow> kScripts = {{"Caf\xC3\xA9", 2},
                                         {"\xC3\xBC"
                                          "ber",
                                          1},
                                         {"Zebra", 1},
                                         {"alpha", 1},
                                         {"Notepad only", 1},
                                         {"No source", 3}};

// The sources vary what a scan meets: an outdated version beside the current one, line feeds
// without carriage returns and an alias in über, characters outside Windows-1252 in Zebra, a text
// read in several pieces in alpha, and another program's window in "Notepad only".
const std::vector<SourceRow> kSources = {
    {"Caf\xC3\xA9", 1, "Attach \"~IEXPLORE.EXE~old\"\r\nListBox(1)\r\n"},
    {"Caf\xC3\xA9", 2,
     "' Caf\xC3\xA9 \xE2\x82\xAC\r\nAttach \"~IEXPLORE.EXE~Caf\xC3\xA9 "
     "\xE2\x82\xAC\"\r\nComboBox(\"Z\xC3\xBCrich\")\r\n"
     "ListBox(\"\xC3\xBC\")\r\n"},
    {"\xC3\xBC"
     "ber",
     1, "Attach \"Browser\"\nComboText(\"\xE2\x82\xAC\")\n"},
    {"Zebra", 1, "Attach \"~IE4.EXE~\xCE\xA9 \xF0\x9F\x98\x80\"\r\nEdit(1)\r\nLISTBOX(2)\r\n"},
    {"alpha", 1, LongSource()},
    {"Notepad only", 1, "Attach \"Notepad\"\r\nComboBox(1)\r\n"},
};

// The script tables, and the system table that the ODBC check reads, as SQL for both data sources;
// the name columns of the type given.
std::string ScriptTablesSql(const std::string& nameType) {
    // Both tables get the same type for ZV_NAME, since the column is the key on either side of the
    // join.
    std::string sql = "CREATE TABLE ZV_SCRIPT (ZV_NAME " + nameType +
                      ", CURRENT_VERSION INTEGER);"
                      "CREATE TABLE ZV_SCRIPT_SOURCE (ZV_NAME " +
                      nameType +
                      ", ZV_VERSION INTEGER, SOURCE_CODE TEXT);"
                      "CREATE TABLE ZV_DTLSYSTEM (SCHEMA_VERSION INTEGER);"
                      "INSERT INTO ZV_DTLSYSTEM VALUES (5);";
    for (const ScriptRow& script : kScripts) {
        // The texts must go through SqlLiteral: the current source of Café begins with an
        // apostrophe, which would end a plain SQL literal.
        sql += "INSERT INTO ZV_SCRIPT VALUES (" + SqlLiteral(script.name) + ", " +
               std::to_string(script.currentVersion) + ");";
    }
    for (const SourceRow& source : kSources) {
        sql += "INSERT INTO ZV_SCRIPT_SOURCE VALUES (" + SqlLiteral(source.name) + ", " +
               std::to_string(source.version) + ", " + SqlLiteral(source.source) + ");";
    }
    return sql;
}

// The SQLite driver's leak in the binary (see scripts/lsan-suppressions.txt) is only recognised from
// full allocation stacks: the library that allocated is gone when LeakSanitizer reports.
VexlorOptions WithFullLeakStacks() {
    const char* options = std::getenv("ASAN_OPTIONS");
    // Options already set are kept in front: detect_leaks=1 becomes
    // detect_leaks=1:fast_unwind_on_malloc=0. An unset or empty variable adds no leading colon.
    const std::string inherited = options != nullptr && *options != '\0' ? std::string(options) + ":" : "";
    VexlorOptions run;
    run.environment["ASAN_OPTIONS"] = inherited + "fast_unwind_on_malloc=0";
    return run;
}

// What every database of these tests holds apart from its scripts.
TrelvoDatabaseBuilder BuilderWithAliases() {
    TrelvoDatabaseBuilder builder;
    // The source of über attaches to "Browser", which this alias ties to IEXPLORE.EXE.
    builder.WithAliasTable().AddAlias("Browser", "IEXPLORE.EXE");
    return builder;
}

// A data source of the scripts and how the binary reaches it. Name columns of a long text type
// (PostgreSQL text, SQLite TEXT) are join and sort keys as a VARCHAR is.
struct DataSourceCase {
    const char* label;
    bool postgres;
    // Chooses between the two copies of the scripts: false stands for VARCHAR(64) and index 0 of
    // s_schemas, true for TEXT and index 1.
    bool textNames;
};

constexpr const char* kShortNameType = "VARCHAR(64)";
constexpr const char* kLongNameType = "TEXT";

void PrintTo(const DataSourceCase& source, std::ostream* out) {
    *out << source.label;
}

// Data sources are built once per suite, as the tests only expect to read them. What a test writes
// itself, Access databases, schema files and reports, goes into m_dir, which is new for each test.
class OdbcEndToEndTest : public ::testing::TestWithParam<DataSourceCase> {
protected:
    static void SetUpTestSuite() {
        OdbcTestSources::Get();
        s_data = std::make_unique<TemporaryDirectory>();
        for (const bool textNames : {false, true}) {
            const std::string nameType = textNames ? kLongNameType : kShortNameType;
            BuildSqliteDatabase(SqliteFile(textNames), ScriptTablesSql(nameType));
            // The index must be chosen as in Schema(), or a test would read the copy with the
            // other name type.
            s_schemas[textNames ? 1 : 0] = std::make_unique<PostgresTestSchema>(ScriptTablesSql(nameType));
        }
    }
    // The derived SQLite suite runs the same two functions on the same static pointers. Releasing
    // them here also spares the schemas from being destroyed at program exit, when the order of
    // destruction across source files is not defined.
    static void TearDownTestSuite() {
        for (auto& schema : s_schemas) {
            schema.reset();
        }
        s_data.reset();
    }

    // Static and with a parameter of its own, because SetUpTestSuite runs without a test object
    // and so has no GetParam.
    static std::string SqliteFile(bool textNames) {
        return s_data->FilePath(textNames ? "text-names.sqlite" : "scripts.sqlite");
    }

    const char* DataSourceName() const { return GetParam().postgres ? kPostgresSource : kSqliteSource; }
    const PostgresTestSchema& Schema() const { return *s_schemas[GetParam().textNames ? 1 : 0]; }

    // The connect options that follow the data source name, without a closing semicolon.
    std::string ConnectOptions() const {
        // Callers continue the text themselves, with ";SCH=" and a schema for the schema file or
        // with a semicolon for a link.
        return GetParam().postgres ? OdbcTestSources::Get().PostgresLogin()
                                   : "Database=" + SqliteFile(GetParam().textNames);
    }
    // SQLite calls the schema of the opened database file "main".
    std::string SchemaName() const { return GetParam().postgres ? Schema().Name() : "main"; }

    // The links of a database whose script tables are kept in the data source.
    void LinkScriptTables(TrelvoDatabaseBuilder& builder) const {
        // Access marks the connect text of a linked ODBC table with the leading "ODBC;". The data
        // source name comes next, then the login or the SQLite file.
        const std::string connect = "ODBC;DSN=" + std::string(DataSourceName()) + ";" + ConnectOptions() + ";";
        const std::string prefix = GetParam().postgres ? Schema().Name() + "." : "";
        // PostgreSQL folded the unquoted names of CREATE TABLE to small letters, while SQLite kept
        // the capitals. A quoted name has to match what is stored, so in a schema s the link names
        // s.zv_script, and for SQLite plain ZV_SCRIPT.
        const bool lowerCase = GetParam().postgres;
        builder.AddOdbcLink(
            vexlor::mkmdb::OdbcLink{"ZV_SCRIPT", connect, prefix + (lowerCase ? "zv_script" : "ZV_SCRIPT")});
        builder.AddOdbcLink(vexlor::mkmdb::OdbcLink{"ZV_SCRIPT_SOURCE", connect,
                                                    prefix + (lowerCase ? "zv_script_source" : "ZV_SCRIPT_SOURCE")});
    }

    // A database backed by the data source: ODBCINFO names it and the schema file, written here with the
    // connection string given, and the script tables are links to it. The database's path.
    std::string BackedDatabase(const std::string& schemaFile, const std::string& connectionString) const {
        // The stream is a temporary, destroyed at the end of the statement, so the file is
        // complete and closed before the binary reads it.
        std::ofstream(schemaFile, std::ios::binary) << SchemaFileContents(connectionString);
        TrelvoDatabaseBuilder backed = BuilderWithAliases();
        backed.WithOdbcInfoTable()
            .AddOdbcInfo("ODBC CONNECTION", DataSourceName())
            .AddOdbcInfo("SCHEMA FILE", schemaFile);
        LinkScriptTables(backed);
        return backed.WriteTo(m_dir.Path() / "backed.mdb");
    }

    // The same scripts stored in the Access file itself, in Windows-1252.
    std::string LocalDatabase() const {
        TrelvoDatabaseBuilder builder = BuilderWithAliases();
        builder.WithSystemTable().AddSystemRow(1, 5, 0, 0).WithScriptTables();
        for (const ScriptRow& script : kScripts) {
            builder.AddScript(Windows1252FromUtf8(script.name), script.currentVersion);
        }
        for (const SourceRow& source : kSources) {
            // Omega and the emoji in Zebra have no code in Windows-1252. The local report is
            // expected to show a question mark for each, and the linked scan has to arrive at the
            // same.
            builder.AddScriptSource(Windows1252FromUtf8(source.name), source.version,
                                    Windows1252FromUtf8(source.source));
        }
        return builder.WriteTo(m_dir.Path() / "local.mdb");
    }

    // Runs the binary on the database; the report with its database line and date replaced.
    std::string ScanReport(const std::string& database, const std::string& reportName) const {
        const std::string report = m_dir.FilePath(reportName);
        const VexlorRun run = RunVexlor({"-a", database, "-r", report}, WithFullLeakStacks());
        // EXPECT and not ASSERT, which would need a void function. A failed run thus still goes on
        // to the checks and the report below.
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        // The PostgreSQL password is part of the links and the schema file, so both output streams
        // are searched for it.
        for (const std::string& output : {run.standardOutput, run.standardError}) {
            EXPECT_EQ(output.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos) << output;
        }
        std::string text = ReadReportWithoutDate(report);
        // The path is the one line that must differ between local.mdb and linked.mdb. It is
        // replaced so that the rest can be compared as a whole; a text without that line is
        // returned as it is.
        const std::string line = "Database: " + database + "\n";
        if (const auto at = text.find(line); at != std::string::npos) {
            text.replace(at, line.size(), "Database: <database>\n");
        }
        return text;
    }

    // Belongs to one test, so fixed names such as backed.mdb do not collide between tests.
    TemporaryDirectory m_dir;

    static std::unique_ptr<TemporaryDirectory> s_data;
    static std::unique_ptr<PostgresTestSchema> s_schemas[2];  // VARCHAR names, text names
};

std::unique_ptr<TemporaryDirectory> OdbcEndToEndTest::s_data;
std::unique_ptr<PostgresTestSchema> OdbcEndToEndTest::s_schemas[2];

TEST_P(OdbcEndToEndTest, LinkedScriptTablesGiveTheReportOfTheSameScriptsStoredLocally) {
    // The yardstick is checked for real findings first; otherwise two reports that are equally
    // empty would pass the comparison at the end.
    const std::string local = ScanReport(LocalDatabase(), "local.txt");
    EXPECT_NE(local.find("\nScript 'Caf\xE9'\n    2 Attach \"~IEXPLORE.EXE~Caf\xE9 \x80\"\n"
                         "    3     ComboBox(\"Z\xFCrich\")\n    4     ListBox(\"\xFC\")\n"),
              std::string::npos)
        << local;
    EXPECT_NE(local.find("\nScript 'Zebra'\n    1 Attach \"~IE4.EXE~? ?\"\n    3     LISTBOX(2)\n"), std::string::npos);
    // This call stands in the last line of LongSource, so it only shows up if the text was read to
    // its end.
    EXPECT_NE(local.find("COMBOBOX(\"\xE9t\xE9\")"), std::string::npos);

    TrelvoDatabaseBuilder linking = BuilderWithAliases();
    // The system row is stored locally and there is no ODBCINFO, so nothing but the two script
    // tables comes from the data source.
    linking.WithSystemTable().AddSystemRow(1, 5, 0, 0);
    LinkScriptTables(linking);
    EXPECT_EQ(ScanReport(linking.WriteTo(m_dir.Path() / "linked.mdb"), "linked.txt"), local);
}

TEST_P(OdbcEndToEndTest, DatabaseBackedByTheDataSourceIsValidatedAndScanned) {
    // No system table is added to this Access file. ZV_DTLSYSTEM exists only in the data source,
    // in the schema that SCH names.
    const std::string backed = BackedDatabase(m_dir.FilePath("trelvo.sch"), ConnectOptions() + ";SCH=" + SchemaName());

    const std::string local = ScanReport(LocalDatabase(), "local.txt");
    EXPECT_EQ(ScanReport(backed, "backed.txt"), local);
}

TEST_P(OdbcEndToEndTest, DataSourceWithoutTheSystemTableFailsTheValidation) {
    // SQLite keeps temporary tables in the schema "temp", which is empty here. The data source can
    // thus be reached, and what fails is the search for the system table.
    const std::string schema = GetParam().postgres ? "vexlor_bare" : "temp";
    const std::string backed = BackedDatabase(m_dir.FilePath("trelvo.sch"), ConnectOptions() + ";SCH=" + schema);

    const std::string report = m_dir.FilePath("report.txt");
    const VexlorRun run = RunVexlor({"-a", backed, "-r", report}, WithFullLeakStacks());
    EXPECT_EQ(run.exitCode, 1);
    // The box on standard error names the data source but, as checked below, not the password used
    // to reach it.
    EXPECT_NE(run.standardError.find("[Vexlor - Data Source Problem]\nError connecting to ODBC data source '" +
                                     std::string(DataSourceName()) + "'\n"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(run.standardError.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
    EXPECT_FALSE(std::ifstream(report).good()) << "no report after a failed validation";
}

TEST_P(OdbcEndToEndTest, AReportOverTheSchemaFileIsRefused) {
    const std::string schemaFile = m_dir.FilePath("trelvo.sch");
    const std::string backed = BackedDatabase(schemaFile, ConnectOptions() + ";SCH=" + SchemaName());
    // Built from the same arguments that BackedDatabase wrote the file with, so it holds the
    // expected bytes independently of the run.
    const std::string contents = SchemaFileContents(ConnectOptions() + ";SCH=" + SchemaName());

    const VexlorRun run = RunVexlor({"-a", backed, "-r", schemaFile}, WithFullLeakStacks());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find("[Vexlor]\nThe report file '" + schemaFile + "' is the schema file '" +
                                     schemaFile + "' named in the database. Choose another report file.\n"),
              std::string::npos)
        << run.standardError;
    std::ifstream stored(schemaFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), contents) << "the schema file is untouched";
}

// What a database file adds to a connect string may not run SQL on the server: the schema file's is
// refused before the check connects, a link's before its table is read (the report's error block).
std::string HostileAttribute(bool postgres) {
    // The PostgreSQL driver sends the SQL in ConnSettings to the server on connecting, and the
    // SQLite driver loads the libraries listed in LoadExt. The library named here does not exist.
    return postgres ? "ConnSettings=DELETE FROM zv_script" : "LoadExt=/nonexistent/libvexlor-none.so";
}

TEST_P(OdbcEndToEndTest, AHostileSchemaFileIsRefusedBeforeTheCheckConnects) {
    // Apart from the added attribute this is the connect text of the validation test that
    // succeeds, so the refusal can only be due to the attribute.
    const std::string backed =
        BackedDatabase(m_dir.FilePath("trelvo.sch"),
                       ConnectOptions() + ";" + HostileAttribute(GetParam().postgres) + ";SCH=" + SchemaName());

    const std::string report = m_dir.FilePath("report.txt");
    const VexlorRun run = RunVexlor({"-a", backed, "-r", report}, WithFullLeakStacks());
    EXPECT_EQ(run.exitCode, 1);
    const std::string key = GetParam().postgres ? "ConnSettings" : "LoadExt";
    // Compared up to "which": the message has to name the data source and the attribute, and the
    // wording after that is left open.
    EXPECT_NE(run.standardError.find("[Vexlor - Data Source Problem]\nError connecting to ODBC data source '" +
                                     std::string(DataSourceName()) + "'.\n\nThe connect text of the schema file sets " +
                                     key + ", which "),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(run.standardError.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
    EXPECT_FALSE(std::ifstream(report).good()) << "no report after a failed validation";
}

TEST_P(OdbcEndToEndTest, AHostileLinkEndsTheScanWithTheRefusalInTheErrorBlock) {
    TrelvoDatabaseBuilder linking = BuilderWithAliases();
    // With a local system row and no ODBCINFO the scan gets under way, and the refusal comes when
    // a link is used. That is why a report exists here, unlike after a refused schema file.
    linking.WithSystemTable().AddSystemRow(1, 5, 0, 0);
    const std::string connect = "ODBC;DSN=" + std::string(DataSourceName()) + ";" + ConnectOptions() + ";" +
                                HostileAttribute(GetParam().postgres);
    // The table carries no schema prefix, unlike in LinkScriptTables: the refusal has to come
    // before the name is looked up.
    linking.AddOdbcLink(vexlor::mkmdb::OdbcLink{"ZV_SCRIPT", connect, "zv_script"});
    linking.AddOdbcLink(vexlor::mkmdb::OdbcLink{"ZV_SCRIPT_SOURCE", connect, "zv_script_source"});

    const std::string report = m_dir.FilePath("report.txt");
    const VexlorRun run =
        RunVexlor({"-a", linking.WriteTo(m_dir.Path() / "linked.mdb"), "-r", report}, WithFullLeakStacks());
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    const std::string text = ReadReportWithoutDate(report);
    const std::string key = GetParam().postgres ? "ConnSettings" : "LoadExt";
    EXPECT_NE(text.find("strDescription = 'ODBC--connection refused. The connect text of the link of table "
                        "'ZV_SCRIPT' sets " +
                        key + ", which "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(OdbcTestSources::Get().PostgresPassword()), std::string::npos);
    // The error block may name the attribute but must not repeat the statement it holds.
    EXPECT_EQ(text.find("DELETE"), std::string::npos);
    // The server is asked directly whether the table still has its rows: six scripts give the
    // output "6" and a line feed.
    if (GetParam().postgres) {
        EXPECT_EQ(
            OdbcTestSources::Get().QueryPostgresAdminSql("SELECT COUNT(*) FROM " + Schema().Name() + ".zv_script"),
            std::to_string(kScripts.size()) + "\n");
    }
}

// The cases whose data source keeps its data in a file the program could name: SQLite's.
class OdbcSqliteEndToEndTest : public OdbcEndToEndTest {};

// The SQLite file that the configuration's data source uses, named in the connect options or by the
// data source itself, is refused as the report; the scripts are stored locally, so no link names it.
TEST_P(OdbcSqliteEndToEndTest, AReportOverTheFileOfTheConfiguredDataSourceIsRefused) {
    const std::string optionsFile = SqliteFile(GetParam().textNames);
    const std::string dataSourceFile = OdbcTestSources::Get().SqliteSourceFile();
    // The first round names the file in the connect options. In the second the options are empty,
    // and the file is known only from the definition of the data source.
    for (const auto& [connectOptions, file] :
         {std::pair{"Database=" + optionsFile, optionsFile}, std::pair{std::string(), dataSourceFile}}) {
        const std::string schemaFile = m_dir.FilePath("trelvo.sch");
        // Opening for output empties the file, so the second round replaces the text of the first.
        // It then consists of ";SCH=main" alone.
        std::ofstream(schemaFile, std::ios::binary) << SchemaFileContents(connectOptions + ";SCH=main");
        TrelvoDatabaseBuilder backed = BuilderWithAliases();
        backed.WithScriptTables()
            .AddOdbcInfo("ODBC CONNECTION", DataSourceName())
            .AddOdbcInfo("SCHEMA FILE", schemaFile);
        const std::string database = backed.WriteTo(m_dir.Path() / "backed.mdb");
        std::ifstream stored(file, std::ios::binary);
        // Read in full before the run, because the bytes of an SQLite file cannot be rebuilt in
        // the test as those of a schema file can.
        const std::string bytes(std::istreambuf_iterator<char>(stored), {});

        const VexlorRun run = RunVexlor({"-a", database, "-r", file}, WithFullLeakStacks());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.standardError.find("[Vexlor]\nThe report file '" + file + "' is the file '" + file +
                                         "' that the database links to. Choose another report file.\n"),
                  std::string::npos)
            << run.standardError;
        // A new stream is opened, since the first one has been read to its end.
        std::ifstream after(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), bytes)
            << "the data source's file is untouched";
    }
}

// The SQLite cases have names because both suites below use them; the PostgreSQL cases appear in
// one suite only.
constexpr DataSourceCase kSqlite{"Sqlite", false, false};
constexpr DataSourceCase kSqliteTextNames{"SqliteTextNames", false, true};

std::string CaseName(const ::testing::TestParamInfo<DataSourceCase>& test) {
    return test.param.label;
}

// Both drivers with both types of name column, four cases in all.
INSTANTIATE_TEST_SUITE_P(DataSources, OdbcEndToEndTest,
                         ::testing::Values(kSqlite, DataSourceCase{"Postgres", true, false}, kSqliteTextNames,
                                           DataSourceCase{"PostgresTextNames", true, true}),
                         CaseName);
// A derived fixture is a suite of its own: it inherits the set-up and the helpers, but not the
// tests defined for OdbcEndToEndTest.
INSTANTIATE_TEST_SUITE_P(DataSources, OdbcSqliteEndToEndTest, ::testing::Values(kSqlite, kSqliteTextNames), CaseName);

}  // namespace
