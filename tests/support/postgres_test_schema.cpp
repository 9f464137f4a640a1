/*
 * Creates a schema for one test as the server's administrator and drops it with its tables in the
 * destructor.
 */
#include "support/postgres_test_schema.h"

#include <unistd.h>

#include "support/odbc_test_sources.h"

namespace odbc_test {

namespace {

std::string UniqueSchemaName() {
    // The process id separates programs running at the same time, the counter the schemas within
    // one.
    static int created = 0;
    return "vexlor_t" + std::to_string(getpid()) + "_" + std::to_string(++created);
}

}  // namespace

PostgresTestSchema::PostgresTestSchema(const std::string& statements) : m_name(UniqueSchemaName()) {
    const OdbcTestSources& sources = OdbcTestSources::Get();
    const std::string& reader = sources.PostgresReader();
    // The grants come last because ALL TABLES covers only tables that exist by then.
    sources.RunPostgresAdminSql("CREATE SCHEMA " + m_name + "; SET search_path TO " + m_name + "; " + statements +
                                "; GRANT USAGE ON SCHEMA " + m_name + " TO " + reader +
                                "; GRANT SELECT ON ALL TABLES IN SCHEMA " + m_name + " TO " + reader + ";");
}

PostgresTestSchema::~PostgresTestSchema() {
    // An exception leaving a destructor would end the test program.
    try {
        OdbcTestSources::Get().RunPostgresAdminSql("SET client_min_messages TO warning; DROP SCHEMA " + m_name +
                                                   " CASCADE;");
    } catch (const std::exception&) {
        // The throwaway server goes with its tables when the tests end.
    }
}

}  // namespace odbc_test
