#pragma once

#include <string>

#include "decoding/connection_settings.h"
#include "platform/dao/dao_workspace.h"
#include "platform/odbc/odbc_recordset.h"

namespace vexlor::framework {
class FrontEnd;
}  // namespace vexlor::framework

namespace vexlor::database {

// Proves that the data source named in the settings can be used: connects through ODBC
// (read-only, never prompting), reads SCHEMA_VERSION from the system table in the schema of the
// schema file, then opens the data source through the engine. True when all three pass; on the
// first failure a message has been shown by the front end and the result is false. The connect
// strings are never shown. What the configuration row and the schema file add to them is refused,
// before anything is connected, when it asks what a database file may not (odbc/connect_guard.h). Every step waits for
// the data source at most the workspace's login time-out.
bool CheckOdbcConnection(const decoding::ConnectionSettingSet& settings, const dao::CDaoWorkspace& workspace,
                         framework::FrontEnd& frontEnd);

// The record set on the data source's system table: the first column of the current row.
class CVersionSet : public odbc::CRecordset {
public:
    explicit CVersionSet(odbc::CDatabase* database);
    ~CVersionSet() override = default;

    // Binds the one selected column by position, under the name "SCHEMA_LEVEL".
    void DoFieldExchange(odbc::CFieldExchange* fieldExchange) override;

    int m_SCHEMA_LEVEL = 0;
};

// "DSN=%s;%s;" with the data source name and the connect options.
std::string OdbcConnectString(const std::string& dataSourceName, const std::string& connectOptions);
// "ODBC;DSN=%s;%s;" with the data source name and the connect options.
std::string DaoConnectString(const std::string& dataSourceName, const std::string& connectOptions);
// "SELECT SCHEMA_VERSION FROM %s.ZV_DTLSYSTEM" with the schema name.
std::string VersionQuery(const std::string& schemaName);

}  // namespace vexlor::database
