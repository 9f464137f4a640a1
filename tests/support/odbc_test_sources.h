#pragma once

#include <memory>
#include <string>

namespace odbc_test {

// The drivers of the test configuration: the SQLite driver, and psqlODBC in its ANSI and its Unicode
// build (the ANSI build cannot hand out wide text).
inline constexpr const char* kSqliteDriver = "VexlorSQLite3";
inline constexpr const char* kPostgresDriver = "VexlorPostgreSQL";
inline constexpr const char* kPostgresUnicodeDriver = "VexlorPostgreSQLUnicode";

// The data sources of the test configuration.
inline constexpr const char* kSqliteSource = "VexlorSqlite";                // SQLite: main.ZV_DTLSYSTEM with 42, 43
inline constexpr const char* kSqliteEmptySource = "VexlorSqliteEmpty";      // SQLite: main.ZV_DTLSYSTEM without rows
inline constexpr const char* kPostgresSource = "VexlorPostgres";            // psqlODBC; the login goes in the options
inline constexpr const char* kPostgresLoginSource = "VexlorPostgresLogin";  // psqlODBC with the login in the DSN
inline constexpr const char* kPostgresUnicodeSource = "VexlorPostgresUnicode";  // the Unicode psqlODBC
inline constexpr const char* kPostgresDownSource = "VexlorPostgresDown";        // a port where nothing listens
inline constexpr const char* kSilentServerSource = "VexlorSilentServer";        // a server that never answers
inline constexpr const char* kMissingSource = "VexlorNoSuchSource";             // not configured at all

// Schemas of the sources. SQLite calls its databases "main" and "temp"; "temp" has no tables.
// The PostgreSQL database has vexlor (ZV_DTLSYSTEM with 42 and 43), vexlor_empty (ZV_DTLSYSTEM
// without rows) and vexlor_bare (no ZV_DTLSYSTEM).
inline constexpr const char* kSqliteSchema = "main";
inline constexpr const char* kSqliteSchemaWithoutTables = "temp";
inline constexpr const char* kPostgresSchema = "vexlor";
inline constexpr const char* kPostgresEmptySchema = "vexlor_empty";
inline constexpr const char* kPostgresBareSchema = "vexlor_bare";

// The ODBC configuration of this test process: a private odbcinst.ini and odbc.ini, named by
// ODBCSYSINI and ODBCINI, for the SQLite driver on database files built here and for psqlODBC on the
// throwaway PostgreSQL server. Set up by the first call, before any ODBC call of the process, and
// removed when the process ends. Nothing under /etc is read or written.
class OdbcTestSources {
public:
    static const OdbcTestSources& Get();

    // Connect options with the reader's login, "UID=...;PWD=..." (no closing semicolon).
    std::string PostgresLogin() const;
    // The reader's password, which no message may show.
    const std::string& PostgresPassword() const;
    // The database file of kSqliteSource.
    std::string SqliteSourceFile() const;
    // "DSN=name;options" for tests that connect without the connection check.
    std::string ConnectString(const std::string& source, const std::string& options = "") const;

    // The reader's role, and SQL run as the server's administrator (throws when it fails).
    const std::string& PostgresReader() const;
    void RunPostgresAdminSql(const std::string& sql) const;
    // The rows of a query run so, one line each, values joined by '|'.
    std::string QueryPostgresAdminSql(const std::string& sql) const;

    ~OdbcTestSources();
    OdbcTestSources(const OdbcTestSources&) = delete;
    OdbcTestSources& operator=(const OdbcTestSources&) = delete;

private:
    OdbcTestSources();

    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Builds an SQLite database file with the sqlite3 program; texts in the SQL are UTF-8.
void BuildSqliteDatabase(const std::string& path, const std::string& sql);

// An SQL text literal: the text between single quotes, each single quote doubled.
std::string SqlLiteral(const std::string& text);

// UTF-16 as UTF-8, for texts that tests store in a data source.
std::string Utf8(const std::u16string& text);
// UTF-8 as Windows-1252, '?' for each character that code page lacks.
std::string Windows1252FromUtf8(const std::string& text);

}  // namespace odbc_test
