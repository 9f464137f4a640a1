#include "database/database_validation.h"

#include "database/configuration_recordsets.h"
#include "database/database_messages.h"
#include "database/odbc_connection_check.h"
#include "database/shared_database.h"
#include "decoding/connection_settings.h"
#include "decoding/schema_file.h"
#include "platform/dao/dao_exception.h"
#include "platform/framework/application.h"
#include "platform/framework/message_box.h"
#include "platform/framework/string_table.h"
#include "platform/framework/text_format.h"

namespace {

constexpr unsigned kOdbcInfoTableContext = 15263;
constexpr unsigned kNotATrelvoDatabase = 15270;

}  // namespace

bool CDatabaseValidation::OpenAndValidateDatabase() {
    CWaitCursor waitCursor;
    if (!OpenDaoDatabase()) {
        return false;
    }
    ValidationOutcome outcome = ReadConfigurationTable();
    if (outcome == NoConfigurationTable) {
        outcome = ReadSystemTable();
    }
    return outcome == Valid;
}

bool CDatabaseValidation::OpenDaoDatabase() {
    SharedDatabase.reset();
    SharedDatabase = std::make_unique<CDaoDatabase>();
    try {
        SharedDatabase->Open(CurrentDatabasePath, false, false, "");
        return true;
    } catch (const CDaoException& e) {
        AfxMessageBox(e.m_pErrorInfo ? e.m_pErrorInfo->m_strDescription : e.FrameworkDescription(), MB_OK);
        SharedDatabase.reset();
        return false;
    }
}

ValidationOutcome CDatabaseValidation::ReadConfigurationTable() {
    {
        CDaoODBCInfo configuration(SharedDatabase.get());
        try {
            configuration.Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0);
            if (!configuration.IsEOF()) {
                configuration.MoveFirst();
                while (!configuration.IsEOF()) {
                    if (configuration.m_ODBCINFO == "ODBC CONNECTION") {
                        ConnectionSettings.dataSourceName = configuration.m_DATA;
                    } else if (configuration.m_ODBCINFO == "SCHEMA FILE") {
                        ConnectionSettings.schemaFilePath = configuration.m_DATA;
                    }
                    configuration.MoveNext();
                }
            }
            configuration.Close();
        } catch (const CDaoException& e) {
            if (!configuration.IsOpen()) {
                return NoConfigurationTable;
            }
            configuration.Close();
            ShowDaoError(e, LoadString(kOdbcInfoTableContext), true);
            return ConfigurationTableFailed;
        }
    }
    if (!ReadSchemaFile()) {
        return SchemaFileFailed;
    }
    if (!CheckOdbcConnection()) {
        return OdbcCheckFailed;
    }
    return Valid;
}

ValidationOutcome CDatabaseValidation::ReadSystemTable() {
    CDaoUserSet systemTable(SharedDatabase.get());
    try {
        systemTable.Open(dbOpenSnapshot, nullptr, 0);
        systemTable.Close();
        return Valid;
    } catch (const CDaoException& e) {
        const std::string context = FormatText(LoadString(kNotATrelvoDatabase).c_str(), CurrentDatabasePath.c_str());
        ShowDaoError(e, context, true);
        return SystemTableFailed;
    }
}
