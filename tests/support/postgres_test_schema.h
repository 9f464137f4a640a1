#pragma once

#include <string>

namespace odbc_test {

// A schema of its own on the test server for the tables of one test, readable by the reader, dropped
// with the object. Its name is unique across the test programs that share the server.
class PostgresTestSchema {
public:
    // Creates the schema and runs the statements (UTF-8) in it: unqualified names land in it.
    explicit PostgresTestSchema(const std::string& statements);
    ~PostgresTestSchema();
    PostgresTestSchema(const PostgresTestSchema&) = delete;
    PostgresTestSchema& operator=(const PostgresTestSchema&) = delete;

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

}  // namespace odbc_test
