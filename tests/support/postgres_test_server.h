#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace odbc_test {

// The throwaway PostgreSQL server of the tests, on 127.0.0.1. Under CTest the fixture test starts
// it and VEXLOR_TEST_POSTGRES_STATE names its state folder; a test program run on its own starts
// one here with the same script and stops it on destruction. A server that cannot start throws.
class PostgresTestServer {
public:
    PostgresTestServer();
    ~PostgresTestServer();
    PostgresTestServer(const PostgresTestServer&) = delete;
    PostgresTestServer& operator=(const PostgresTestServer&) = delete;

    const std::string& Port() const { return Value("PORT"); }
    const std::string& Database() const { return Value("DATABASE"); }
    const std::string& Reader() const { return Value("READER"); }
    const std::string& Password() const { return Value("PASSWORD"); }

    // Runs SQL (UTF-8) as the server's administrator in the test database; throws when it fails.
    void RunAdminSql(const std::string& sql) const;
    // The same for a query: its rows, each as its values joined by '|' and ended by a line feed.
    std::string QueryAdminSql(const std::string& sql) const;

private:
    const std::string& Value(const std::string& key) const;

    std::filesystem::path m_stateDir;
    bool m_ownServer = false;
    std::map<std::string, std::string> m_values;
};

}  // namespace odbc_test
