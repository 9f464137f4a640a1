/*
 * Connects the tests to a PostgreSQL server run by a shell script. The constructor takes the
 * server whose state folder the environment names, or starts one of its own, then reads the
 * settings that the script left in server.env. Value looks these up, while administrator SQL goes
 * back through the script with the same state folder.
 */
#include "support/postgres_test_server.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/framework/process.h"

using namespace vexlor::framework;

namespace odbc_test {

namespace {

const std::string kFixtureScript = VEXLOR_SOURCE_DIR "/tests/support/postgres_fixture.sh";

// The script receives the command, the state folder and then the extra arguments, in that order;
// the result is compared with 0 for success.
int RunFixtureScript(const std::string& command, const std::filesystem::path& stateDir,
                     const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> argv{"bash", kFixtureScript, command, stateDir.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProcessAndWait(argv);
}

std::map<std::string, std::string> ReadServerEnv(const std::filesystem::path& stateDir) {
    std::ifstream file(stateDir / "server.env");
    if (!file) {
        throw std::runtime_error("No PostgreSQL test server is running for " + stateDir.string() + ".");
    }
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(file, line)) {
        // Splits at the first '=', so a value may contain more of them: A=b=c gives "b=c" for A.
        // Lines without one are skipped.
        if (const auto equals = line.find('='); equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

}  // namespace

PostgresTestServer::PostgresTestServer() {
    if (const char* fixtureState = std::getenv("VEXLOR_TEST_POSTGRES_STATE")) {
        m_stateDir = fixtureState;
    } else {
        m_stateDir = std::filesystem::temp_directory_path() / ("vexlor-pg-state-" + std::to_string(getpid()));
        if (RunFixtureScript("start", m_stateDir) != 0) {
            throw std::runtime_error("The PostgreSQL test server did not start.");
        }
        // Set only after a successful start, so that the destructor stops and cleans up just what
        // this object started and leaves a shared server running.
        m_ownServer = true;
    }
    m_values = ReadServerEnv(m_stateDir);
}

PostgresTestServer::~PostgresTestServer() {
    if (m_ownServer) {
        RunFixtureScript("stop", m_stateDir);
        std::filesystem::remove_all(m_stateDir);
    }
}

void PostgresTestServer::RunAdminSql(const std::string& sql) const {
    if (RunFixtureScript("sql", m_stateDir, {sql}) != 0) {
        throw std::runtime_error("The PostgreSQL test server refused: " + sql);
    }
}

std::string PostgresTestServer::QueryAdminSql(const std::string& sql) const {
    // The process id keeps test programs that run side by side from overwriting each other's
    // output.
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("vexlor-pg-query-" + std::to_string(getpid()) + ".txt");
    const int status = RunFixtureScript("query", m_stateDir, {sql, output.string()});
    std::ifstream file(output, std::ios::binary);
    std::string rows((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Removed before the status is checked, so a refused query leaves no file behind.
    std::filesystem::remove(output);
    if (status != 0) {
        throw std::runtime_error("The PostgreSQL test server refused: " + sql);
    }
    return rows;
}

// The reference points into m_values, so it must not outlive this object.
const std::string& PostgresTestServer::Value(const std::string& key) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        throw std::runtime_error("The PostgreSQL test server's state has no " + key + ".");
    }
    return found->second;
}

}  // namespace odbc_test
