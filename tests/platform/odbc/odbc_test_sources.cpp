/*
 * Sets up the ODBC data sources that the tests connect to and points the driver manager at them.
 * The first call of Get builds everything once: the SQLite files, the ini files that describe
 * drivers and sources, and finally the environment variables that lead to those files. The
 * directory, the PostgreSQL server and the silent listener live in Parts for as long as the single
 * instance does. Tests then name a source through ConnectString.
 */
#include "platform/odbc/odbc_test_sources.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/framework/process.h"
#include "platform/odbc/postgres_test_server.h"
#include "platform/odbc/silent_listener.h"
#include "support/temporary_directory.h"

namespace odbc_test {

namespace {

// These names link two files: each is a section of odbcinst.ini and the Driver value of the
// sources in odbc.ini, so both must use the same constant.
constexpr const char* kSqliteDriver = "VexlorSQLite3";
constexpr const char* kPostgresDriver = "VexlorPostgreSQL";

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing pushes the buffered text out while the result can still be checked. A file that
    // could not be opened is caught here too.
    if (!file.flush()) {
        throw std::runtime_error("Cannot write " + path + ".");
    }
}

void BuildSqliteDatabase(const std::string& path, const std::string& sql) {
    // Path and SQL are separate arguments of the process, so the quotes and semicolons in the SQL
    // need no escaping here.
    if (RunProcessAndWait({"sqlite3", "-batch", path, sql}) != 0) {
        throw std::runtime_error("sqlite3 could not build " + path + ".");
    }
}

std::string Section(const std::string& name, const std::string& lines) {
    return "[" + name + "]\n" + lines + "\n";
}

std::string SqliteSource(const std::string& file) {
    return std::string("Driver=") + kSqliteDriver + "\nDatabase=" + file;
}

std::string PostgresSource(const std::string& port, const std::string& database, const std::string& extraLines = "") {
    return std::string("Driver=") + kPostgresDriver + "\nServername=127.0.0.1\nPort=" + port +
           "\nDatabase=" + database + "\n" + extraLines;
}

// The SQLite driver loads the driver manager's installer library for every connect and unloads it
// again, which strands the library's cache of the ini files; LeakSanitizer reports that as a leak.
// Keeping the library loaded for the whole process keeps the cache reachable.
void KeepInstallerLibraryLoaded() {
    // The handle is dropped without a dlclose, so this reference lasts until the process ends.
    if (dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        throw std::runtime_error("The ODBC installer library libodbcinst.so.2 cannot be loaded.");
    }
}

}  // namespace

// Members are destroyed in reverse order, so the listener and the server go before the directory.
struct OdbcTestSources::Parts {
    test_support::TemporaryDirectory directory;
    PostgresTestServer postgres;
    SilentListener silentServer;
};

const OdbcTestSources& OdbcTestSources::Get() {
    // Initialised once even when threads race for it. If the constructor throws, the next call
    // tries again.
    static const OdbcTestSources sources;
    return sources;
}

OdbcTestSources::OdbcTestSources() : m_parts(std::make_unique<Parts>()) {
    KeepInstallerLibraryLoaded();
    const auto& directory = m_parts->directory;
    const std::string systemDir = directory.FilePath("system");
    // Must exist before the ini files are written, since opening a stream creates no directories.
    std::filesystem::create_directory(systemDir);

    const std::string sqliteFile = directory.FilePath("trelvo.sqlite");
    const std::string sqliteEmptyFile = directory.FilePath("trelvo-empty.sqlite");
    BuildSqliteDatabase(sqliteFile,
                        "CREATE TABLE ZV_DTLSYSTEM (SCHEMA_VERSION INTEGER, PRODUCT_NAME TEXT);"
                        "INSERT INTO ZV_DTLSYSTEM VALUES (42, 'first row'), (43, 'second row');");
    BuildSqliteDatabase(sqliteEmptyFile, "CREATE TABLE ZV_DTLSYSTEM (SCHEMA_VERSION INTEGER);");

    WriteFile(systemDir + "/odbcinst.ini",
              Section(kSqliteDriver, "Driver=libsqlite3odbc.so") + Section(kPostgresDriver, "Driver=psqlodbca.so"));
    // Left empty, so that this directory adds no system-wide sources to those of the user file
    // below.
    WriteFile(systemDir + "/odbc.ini", "");

    const PostgresTestServer& postgres = m_parts->postgres;
    const std::string& database = postgres.Database();
    const std::string login = "Username=" + postgres.Reader() + "\nPassword=" + postgres.Password() + "\n";
    const std::string silentPort = std::to_string(m_parts->silentServer.Port());
    WriteFile(directory.FilePath("odbc.ini"),
              Section(kSqliteSource, SqliteSource(sqliteFile)) +
                  Section(kSqliteEmptySource, SqliteSource(sqliteEmptyFile)) +
                  Section(kPostgresSource, PostgresSource(postgres.Port(), database)) +
                  Section(kPostgresLoginSource, PostgresSource(postgres.Port(), database, login)) +
                  Section(kPostgresDownSource, PostgresSource(std::to_string(UnusedLocalPort()), database)) +
                  Section(kSilentServerSource, PostgresSource(silentPort, database)));

    // Set last, once the files are complete. ODBCSYSINI names a directory, ODBCINI a file; setenv
    // copies its text, so the temporary strings may go.
    setenv("ODBCSYSINI", systemDir.c_str(), 1);
    setenv("ODBCINI", directory.FilePath("odbc.ini").c_str(), 1);
}

OdbcTestSources::~OdbcTestSources() = default;

std::string OdbcTestSources::PostgresLogin() const {
    return "UID=" + m_parts->postgres.Reader() + ";PWD=" + m_parts->postgres.Password();
}

const std::string& OdbcTestSources::PostgresPassword() const {
    return m_parts->postgres.Password();
}

std::string OdbcTestSources::ConnectString(const std::string& source, const std::string& options) const {
    // Source "A" with options "UID=b" gives "DSN=A;UID=b"; without options the closing semicolon
    // stays.
    return "DSN=" + source + ";" + options;
}

}  // namespace odbc_test
