/*
 * Tests a data source along the two routes by which it can be reached, first directly through ODBC
 * and then through the database engine. The texts taken from the settings are screened before any
 * connection is made, and the schema name is screened before it enters a query. The ODBC steps
 * return their failure as text, which CheckOdbcConnection shows, whereas an engine failure goes to
 * ShowDaoError. The first failure ends the check, so one message at most is shown.
 */
#include "database/odbc_connection_check.h"

#include <optional>

#include "database/database_messages.h"
#include "database/schema_name.h"
#include "decoding/connection_settings.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/odbc/connect_guard.h"
#include "platform/framework/message_box.h"
#include "platform/framework/text_format.h"
#include "platform/odbc/odbc_database.h"
#include "platform/odbc/odbc_exception.h"
#include "resources/string_table.h"

namespace vexlor::database {

using dao::CDaoDatabase;
using dao::CDaoException;
using dao::CDaoWorkspace;
using decoding::ConnectionSettingSet;
using framework::FormatText;
using framework::FrontEnd;
using framework::MB_ICONEXCLAMATION;
using framework::MB_OK;
using odbc::CDatabase;
using odbc::CDBException;
using odbc::CFieldExchange;
using odbc::CRecordset;
using odbc::RFX_Int;

namespace {

constexpr int kWarningStyle = MB_OK | MB_ICONEXCLAMATION;

// SQLSTATE 42000 is the standard class for a syntax error or access violation, so a refused schema
// name is reported like a query the driver rejected.
constexpr const char* kSyntaxErrorState = "42000";
constexpr const char* kUnusableSchemaNameText = "The schema name holds characters that cannot be used in a query.";

std::string ConnectFailedText(const std::string& dataSourceName) {
    return FormatText(LoadString(StringId::OdbcConnectFailed).c_str(), dataSourceName.c_str());
}

// Why the texts that the configuration row and the schema file add to the connect strings may not be
// used, if they may not: both come with the database file.
std::optional<std::string> ConnectTextsRefusal(const ConnectionSettingSet& settings) {
    // The name is tested alone first so that a refusal can be attributed to the row; a refusal
    // that appears only once the options are added is attributed to the schema file.
    if (auto refusal = dao::odbc::ConnectTextRefusal("DSN=" + settings.dataSourceName, "the ODBC CONNECTION row")) {
        return refusal;
    }
    // The schema file's options are read with the data source they go with, which they may not send elsewhere.
    return dao::odbc::ConnectTextRefusal("DSN=" + settings.dataSourceName + ";" + settings.connectOptions,
                                         "the schema file");
}

// The ODBC steps: connect, read the system table, close. The message of their failure, if any.
std::optional<std::string> OdbcStepsFailure(const ConnectionSettingSet& settings, unsigned timeoutSeconds) {
    const std::string& dataSourceName = settings.dataSourceName;
    try {
        CDatabase database;
        // Both limits are set before OpenEx because the login time-out has to be in place when the
        // connection is made.
        database.SetLoginTimeout(timeoutSeconds);
        database.SetQueryTimeout(timeoutSeconds);
        const std::string connect =
            dao::odbc::ProtectedDriverText(OdbcConnectString(dataSourceName, settings.connectOptions));
        // A false result carries no driver details, so it gets the plain connect text; errors that
        // are thrown get the detailed text in the handler below.
        if (!database.OpenEx(connect, CDatabase::openReadOnly | CDatabase::noOdbcDialog)) {
            return ConnectFailedText(dataSourceName);
        }
        if (!IsQueryableSchemaName(settings.schemaName)) {
            // Thrown rather than returned, so that the handler below formats it with the data
            // source name just like an error from the driver.
            throw CDBException::Program(kSyntaxErrorState, kUnusableSchemaNameText);
        }
        // Declared after the database so that it is destroyed first, also when an exception leaves
        // the block.
        CVersionSet versions(&database);
        // The version read is not compared with anything; the step passes when the query can be
        // opened.
        versions.Open(CRecordset::AFX_DB_USE_DEFAULT_TYPE, VersionQuery(settings.schemaName));
        versions.Close();
        database.Close();
        return std::nullopt;
    } catch (const CDBException& error) {
        return FormatText(LoadString(StringId::OdbcConnectError).c_str(), dataSourceName.c_str(), error.m_nRetCode,
                          error.m_strError.c_str(), error.m_strStateNativeOrigin.c_str());
    }
}

}  // namespace

bool CheckOdbcConnection(const ConnectionSettingSet& settings, const CDaoWorkspace& workspace, FrontEnd& frontEnd) {
    if (const auto refusal = ConnectTextsRefusal(settings)) {
        ShowMessage(frontEnd, ConnectFailedText(settings.dataSourceName) + "\n\n" + *refusal,
                    StringId::DataSourceProblemCaption, kWarningStyle);
        return false;
    }
    // The workspace's login time-out serves as the limit for both connecting and querying.
    if (const auto failure = OdbcStepsFailure(settings, workspace.GetLoginTimeout())) {
        ShowMessage(frontEnd, *failure, StringId::DataSourceProblemCaption, kWarningStyle);
        return false;
    }
    const std::string& dataSourceName = settings.dataSourceName;
    try {
        CDaoDatabase database(workspace);
        // The database name is empty because the connect string alone identifies the data source.
        // This open can fail although the direct ODBC connection worked, since it goes through the
        // engine.
        database.Open("", false, false, DaoConnectString(dataSourceName, settings.connectOptions));
        database.Close();
        return true;
    } catch (const CDaoException& error) {
        ShowDaoError(frontEnd, error, ConnectFailedText(dataSourceName));
        return false;
    }
}

CVersionSet::CVersionSet(CDatabase* database) : CRecordset(database) {
    // Must equal the number of RFX calls in DoFieldExchange; a column added there needs a higher
    // count here.
    m_nFields = 1;
    // Takes effect because the check opens the set with AFX_DB_USE_DEFAULT_TYPE.
    m_nDefaultType = snapshot;
}

void CVersionSet::DoFieldExchange(CFieldExchange* fieldExchange) {
    // The field type must be set before the first RFX call, which otherwise does not know what
    // kind of field it exchanges.
    fieldExchange->SetFieldType(CFieldExchange::outputColumn);
    RFX_Int(fieldExchange, "SCHEMA_LEVEL", m_SCHEMA_LEVEL);
}

std::string OdbcConnectString(const std::string& dataSourceName, const std::string& connectOptions) {
    // Options that already end in a semicolon give a doubled one: "Main" and "UID=app;" become
    // "DSN=Main;UID=app;;".
    return FormatText("DSN=%s;%s;", dataSourceName.c_str(), connectOptions.c_str());
}

std::string DaoConnectString(const std::string& dataSourceName, const std::string& connectOptions) {
    // The leading "ODBC;" tells the engine to go to an ODBC data source instead of a database
    // file.
    return FormatText("ODBC;DSN=%s;%s;", dataSourceName.c_str(), connectOptions.c_str());
}

std::string VersionQuery(const std::string& schemaName) {
    // The name is inserted without quoting or escaping, so callers must pass it through
    // IsQueryableSchemaName first. "dbo" gives "SELECT SCHEMA_VERSION FROM dbo.ZV_DTLSYSTEM".
    return FormatText("SELECT SCHEMA_VERSION FROM %s.ZV_DTLSYSTEM", schemaName.c_str());
}

}  // namespace vexlor::database
