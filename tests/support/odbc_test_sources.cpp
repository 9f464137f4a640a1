/*
 * Gives a test process its own ODBC set-up and some text helpers. The first call of
 * OdbcTestSources::Get builds the SQLite files, has a PostgreSQL server and a silent listener at
 * hand, writes the ini files that name them, and last points the environment variables at those
 * files, so Get must run before the driver manager looks up a source. Later calls share that one
 * object. Separately, a global test environment checks before the tests that PostgreSQL was found.
 */
#include "support/odbc_test_sources.h"

#include <dlfcn.h>
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/framework/process.h"
#include "support/missing_part.h"
#include "support/postgres_test_server.h"
#include "support/silent_listener.h"
#include "support/temporary_directory.h"

using namespace vexlor::framework;

namespace odbc_test {

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing first makes a failed write show here and not in the destructor, which would hide
    // it; a file that could not be opened fails the same check.
    if (!file.flush()) {
        throw std::runtime_error("Cannot write " + path + ".");
    }
}

std::string Section(const std::string& name, const std::string& lines) {
    return "[" + name + "]\n" + lines + "\n";
}

std::string SqliteSource(const std::string& file) {
    return std::string("Driver=") + kSqliteDriver + "\nDatabase=" + file;
}

// The extra lines must each end in a newline, as the login lines do.
std::string PostgresSource(const std::string& port, const std::string& database, const std::string& extraLines = "",
                           const char* driver = kPostgresDriver) {
    return std::string("Driver=") + driver + "\nServername=127.0.0.1\nPort=" + port + "\nDatabase=" + database + "\n" +
           extraLines;
}

// The SQLite driver loads the driver manager's installer library for every connect and unloads it
// again, which strands the library's cache of the ini files; LeakSanitizer reports that as a leak.
// Keeping the library loaded for the whole process keeps the cache reachable.
void KeepInstallerLibraryLoaded() {
    if (dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        throw std::runtime_error("The ODBC installer library libodbcinst.so.2 cannot be loaded.");
    }
}

// Every test program of the ODBC fixture needs the PostgreSQL server of the CTest fixture; when the
// fixture found no PostgreSQL, it left the reason in its state folder.
class PostgresPresence : public testing::Environment {
public:
    void SetUp() override {
        const char* state = std::getenv("VEXLOR_TEST_POSTGRES_STATE");
        std::ifstream missing(std::filesystem::path(state != nullptr ? state : "") / "missing");
        std::string reason;
        // The part counts as available when no line can be read, so an absent or empty "missing"
        // file lets the tests run. The macro evaluates the condition before it streams the reason,
        // which getline has filled by then.
        VEXLOR_REQUIRE_PART(!std::getline(missing, reason), reason);
    }
};

// Registers the environment during static initialisation, before the tests run; GoogleTest owns
// and deletes the object.
[[maybe_unused]] testing::Environment* const kPostgresPresence =
    testing::AddGlobalTestEnvironment(new PostgresPresence);

}  // namespace

// Members are destroyed in reverse order, so the listener and the server go before the folder
// does.
struct OdbcTestSources::Parts {
    test_support::TemporaryDirectory directory;
    PostgresTestServer postgres;
    SilentListener silentServer;
};

const OdbcTestSources& OdbcTestSources::Get() {
    // Built once, even with several threads calling; if the constructor throws, the next call
    // tries again.
    static const OdbcTestSources sources;
    return sources;
}

OdbcTestSources::OdbcTestSources() : m_parts(std::make_unique<Parts>()) {
    KeepInstallerLibraryLoaded();
    const auto& directory = m_parts->directory;
    const std::string systemDir = directory.FilePath("system");
    std::filesystem::create_directory(systemDir);

    const std::string sqliteFile = SqliteSourceFile();
    const std::string sqliteEmptyFile = directory.FilePath("trelvo-empty.sqlite");
    BuildSqliteDatabase(sqliteFile,
                        "CREATE TABLE ZV_DTLSYSTEM (SCHEMA_VERSION INTEGER, PRODUCT_NAME TEXT);"
                        "INSERT INTO ZV_DTLSYSTEM VALUES (42, 'first row'), (43, 'second row');");
    BuildSqliteDatabase(sqliteEmptyFile, "CREATE TABLE ZV_DTLSYSTEM (SCHEMA_VERSION INTEGER);");

    WriteFile(systemDir + "/odbcinst.ini", Section(kSqliteDriver, "Driver=libsqlite3odbc.so") +
                                               Section(kPostgresDriver, "Driver=psqlodbca.so") +
                                               Section(kPostgresUnicodeDriver, "Driver=psqlodbcw.so"));
    // An empty system-wide list, so that only the sources of the user file below can be found.
    WriteFile(systemDir + "/odbc.ini", "");

    const PostgresTestServer& postgres = m_parts->postgres;
    const std::string& database = postgres.Database();
    const std::string login = "Username=" + postgres.Reader() + "\nPassword=" + postgres.Password() + "\n";
    const std::string silentPort = std::to_string(m_parts->silentServer.Port());
    // Only kPostgresLoginSource carries the login; the other PostgreSQL sources expect it in the
    // connect options. kMissingSource is left out on purpose, since tests need a name that is not
    // configured.
    WriteFile(
        directory.FilePath("odbc.ini"),
        Section(kSqliteSource, SqliteSource(sqliteFile)) + Section(kSqliteEmptySource, SqliteSource(sqliteEmptyFile)) +
            Section(kPostgresSource, PostgresSource(postgres.Port(), database)) +
            Section(kPostgresLoginSource, PostgresSource(postgres.Port(), database, login)) +
            Section(kPostgresUnicodeSource, PostgresSource(postgres.Port(), database, "", kPostgresUnicodeDriver)) +
            Section(kPostgresDownSource, PostgresSource(std::to_string(UnusedLocalPort()), database)) +
            Section(kSilentServerSource, PostgresSource(silentPort, database)));

    // Replaces values already set. setenv copies its arguments, so the temporary path below may go
    // at the end of its statement.
    setenv("ODBCSYSINI", systemDir.c_str(), 1);
    setenv("ODBCINI", directory.FilePath("odbc.ini").c_str(), 1);
}

// Defined here because unique_ptr can delete Parts only where the type is complete.
OdbcTestSources::~OdbcTestSources() = default;

std::string OdbcTestSources::PostgresLogin() const {
    return "UID=" + m_parts->postgres.Reader() + ";PWD=" + m_parts->postgres.Password();
}

const std::string& OdbcTestSources::PostgresPassword() const {
    return m_parts->postgres.Password();
}

std::string OdbcTestSources::SqliteSourceFile() const {
    return m_parts->directory.FilePath("trelvo.sqlite");
}

std::string OdbcTestSources::ConnectString(const std::string& source, const std::string& options) const {
    return "DSN=" + source + ";" + options;
}

const std::string& OdbcTestSources::PostgresReader() const {
    return m_parts->postgres.Reader();
}

void OdbcTestSources::RunPostgresAdminSql(const std::string& sql) const {
    m_parts->postgres.RunAdminSql(sql);
}

std::string OdbcTestSources::QueryPostgresAdminSql(const std::string& sql) const {
    return m_parts->postgres.QueryAdminSql(sql);
}

void BuildSqliteDatabase(const std::string& path, const std::string& sql) {
    // sqlite3 opens an existing file instead of replacing it, so a CREATE TABLE for a table
    // already in it fails and ends in the exception.
    if (RunProcessAndWait({"sqlite3", "-batch", path, sql}) != 0) {
        throw std::runtime_error("sqlite3 could not build " + path + ".");
    }
}

// For example, it's becomes 'it''s'.
std::string SqlLiteral(const std::string& text) {
    std::string literal = "'";
    for (const char c : text) {
        literal += c;
        if (c == '\'') {
            literal += c;
        }
    }
    return literal + "'";
}

std::string Utf8(const std::u16string& text) {
    std::string encoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            // Joins a surrogate pair and steps over its second unit: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            encoded += static_cast<char>(c);
        } else if (c < 0x800) {
            encoded += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            // U+20AC takes this branch and becomes E2 82 AC.
            encoded += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            encoded += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                        static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
    }
    return encoded;
}

std::string Windows1252FromUtf8(const std::string& text) {
    const iconv_t converter = iconv_open("WINDOWS-1252", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("iconv knows no WINDOWS-1252.");
    }
    std::string converted;
    std::string input = text;
    char* in = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char buffer[256];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // E2BIG only means that the buffer is full, so the loop carries on with the rest; other
        // errors mean that the input at in cannot be converted. errno is read only after a
        // failure.
        const bool refused =
            iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) && errno != E2BIG;
        // What was converted before the refusal goes in first, to keep the '?' in its place.
        converted.append(buffer, static_cast<std::size_t>(out - buffer));
        if (refused) {
            converted += '?';
            // Skips the lead byte and its continuation bytes (0x80 to 0xBF), so that a refused
            // character of three bytes leaves one '?' and not three.
            do {
                ++in, --inLeft;
            } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }
    iconv_close(converter);
    return converted;
}

}  // namespace odbc_test
