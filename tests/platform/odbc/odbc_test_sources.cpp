#include "platform/odbc/odbc_test_sources.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/framework/process.h"
#include "platform/odbc/postgres_test_server.h"
#include "platform/odbc/silent_listener.h"
#include "support/temporary_directory.h"

namespace odbc_test {

namespace {

constexpr const char* kSqliteDriver = "VexlorSQLite3";
constexpr const char* kPostgresDriver = "VexlorPostgreSQL";

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
        throw std::runtime_error("Cannot write " + path + ".");
    }
}

void BuildSqliteDatabase(const std::string& path, const std::string& sql) {
    if (RunProcessAndWait({"sqlite3", "-batch", path, sql}) != 0) {
        throw std::runtime_error("sqlite3 could not build " + path + ".");
    }
}

std::string Section(const std::string& name, const std::string& lines) {
    return "[" + name + "]\n" + lines + "\n";
}

std::string PostgresSource(const std::string& driver, const std::string& port, const std::string& database,
                           const std::string& extraLines = "") {
    return "Driver=" + driver + "\nServername=127.0.0.1\nPort=" + port + "\nDatabase=" + database + "\n" +
           extraLines;
}

}  // namespace

struct OdbcTestSources::Parts {
    test_support::TemporaryDirectory directory;
    PostgresTestServer postgres;
    SilentListener silentServer;
};

const OdbcTestSources& OdbcTestSources::Get() {
    static const OdbcTestSources sources;
    return sources;
}

OdbcTestSources::OdbcTestSources() : m_parts(std::make_unique<Parts>()) {
    const auto& directory = m_parts->directory;
    const std::string systemDir = directory.FilePath("system");
    std::filesystem::create_directory(systemDir);

    const std::string sqliteFile = directory.FilePath("trelvo.sqlite");
    const std::string sqliteEmptyFile = directory.FilePath("trelvo-empty.sqlite");
    BuildSqliteDatabase(sqliteFile,
                        "CREATE TABLE ZV_DTLSYSTEM (SCHEMA_VERSION INTEGER, PRODUCT_NAME TEXT);"
                        "INSERT INTO ZV_DTLSYSTEM VALUES (42, 'first row'), (43, 'second row');");
    BuildSqliteDatabase(sqliteEmptyFile, "CREATE TABLE ZV_DTLSYSTEM (SCHEMA_VERSION INTEGER);");

    WriteFile(systemDir + "/odbcinst.ini",
              Section(kSqliteDriver, "Driver=libsqlite3odbc.so") + Section(kPostgresDriver, "Driver=psqlodbca.so"));
    WriteFile(systemDir + "/odbc.ini", "");

    const PostgresTestServer& postgres = m_parts->postgres;
    const std::string login = "Username=" + postgres.Reader() + "\nPassword=" + postgres.Password() + "\n";
    WriteFile(directory.FilePath("odbc.ini"),
              Section(kSqliteSource, std::string("Driver=") + kSqliteDriver + "\nDatabase=" + sqliteFile) +
                  Section(kSqliteEmptySource, std::string("Driver=") + kSqliteDriver + "\nDatabase=" + sqliteEmptyFile) +
                  Section(kPostgresSource, PostgresSource(kPostgresDriver, postgres.Port(), postgres.Database())) +
                  Section(kPostgresLoginSource,
                          PostgresSource(kPostgresDriver, postgres.Port(), postgres.Database(), login)) +
                  Section(kPostgresDownSource, PostgresSource(kPostgresDriver, std::to_string(UnusedLocalPort()),
                                                              postgres.Database())) +
                  Section(kSilentServerSource,
                          PostgresSource(kPostgresDriver, std::to_string(m_parts->silentServer.Port()),
                                         postgres.Database())));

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

std::string OdbcTestSources::ConnectString(const std::string& source, const std::string& options) {
    return "DSN=" + source + ";" + options;
}

}  // namespace odbc_test
