#pragma once

#include <ostream>
#include <string>

#include "platform/odbc/odbc_recordset.h"
#include "support/odbc_test_sources.h"

namespace odbc_test {

// A driver of the test configuration and its source whose system table holds 42 and 43.
struct TestDriver {
    const char* label;
    const char* source;
    const char* schema;
    bool loginInOptions;  // the source takes the reader's login from the connect options
};
inline constexpr TestDriver kSqlite{"Sqlite", kSqliteSource, kSqliteSchema, false};
inline constexpr TestDriver kPostgres{"Postgres", kPostgresSource, kPostgresSchema, true};

inline void PrintTo(const TestDriver& driver, std::ostream* out) {
    *out << driver.label;
}

// The connect string of the driver's source, with options that end in a semicolon.
inline std::string ConnectStringFor(const TestDriver& driver) {
    const OdbcTestSources& sources = OdbcTestSources::Get();
    return sources.ConnectString(driver.source, driver.loginInOptions ? sources.PostgresLogin() + ";" : "NoCreat=1;");
}

// A record set that binds one integer, the first result column, under the name "VALUE".
class FirstColumnSet : public vexlor::odbc::CRecordset {
public:
    explicit FirstColumnSet(vexlor::odbc::CDatabase* database, int declaredFields = 1)
        : vexlor::odbc::CRecordset(database) {
        m_nFields = declaredFields;
    }

    void DoFieldExchange(vexlor::odbc::CFieldExchange* fieldExchange) override {
        fieldExchange->SetFieldType(vexlor::odbc::CFieldExchange::outputColumn);
        vexlor::odbc::RFX_Int(fieldExchange, "VALUE", m_nValue);
    }

    int m_nValue = -1;
};

}  // namespace odbc_test
