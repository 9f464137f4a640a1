/*
 * Decides whether an Access file is acceptable by opening it and probing its tables, with the
 * results gathered in m_found. The configuration table is tried first; only its absence leads to
 * the system table, while any other failure ends the validation with a message already shown. When
 * the table exists, its rows name the data source and the schema file, and the schema file must be
 * read before the data source can be checked. Both table steps use the database held in m_found,
 * so OpenDaoDatabase must have succeeded before either runs.
 */
#include "database/database_validation.h"

#include <cstdint>

#include "database/configuration_recordsets.h"
#include "database/database_messages.h"
#include "database/odbc_connection_check.h"
#include "decoding/schema_file.h"
#include "platform/dao/dao_exception.h"
#include "platform/framework/application.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/message_box.h"
#include "platform/framework/text_format.h"
#include "resources/string_table.h"

namespace vexlor::database {

using dao::AFX_DAO_USE_DEFAULT_TYPE;
using dao::CDaoDatabase;
using dao::CDaoException;
using dao::dbOpenSnapshot;
using decoding::ReadSchemaFile;
using framework::AfxMessageBox;
using framework::CFileException;
using framework::CWaitCursor;
using framework::FormatText;
using framework::MB_ICONEXCLAMATION;
using framework::MB_OK;

namespace {

// Jet's error for a table that the database does not have.
constexpr std::int32_t kNoSuchTableError = 3078;

// Only a database without the table has no configuration table: any other failure of its open (a
// damaged page, a missing column, a link that cannot be followed) is a failure to read it.
bool IsMissingTable(const CDaoException& error) {
    // An exception without error info counts as a different failure, so it is reported instead of
    // being taken for a missing table.
    return error.m_pErrorInfo && error.m_pErrorInfo->m_lErrorCode == kNoSuchTableError;
}

}  // namespace

std::optional<ValidatedDatabase> CDatabaseValidation::OpenAndValidateDatabase() {
    CWaitCursor waitCursor(m_frontEnd);
    if (!OpenDaoDatabase()) {
        return std::nullopt;
    }
    ValidationOutcome outcome = ReadConfigurationTable();
    if (outcome == ValidationOutcome::NoConfigurationTable) {
        outcome = ReadSystemTable();
    }
    // No message is shown here, because the step that failed has already shown one; another would
    // report the same failure twice.
    if (outcome != ValidationOutcome::Valid) {
        return std::nullopt;
    }
    // Moving hands the open database to the caller, so Found() holds no database after a success.
    return std::move(m_found);
}

bool CDatabaseValidation::OpenDaoDatabase() {
    std::unique_ptr<CDaoDatabase>& database = m_found.SharedDatabase;
    database = std::make_unique<CDaoDatabase>(m_workspace);
    try {
        database->Open(m_currentDatabasePath, false, false, "");
        return true;
    } catch (const CDaoException& e) {
        AfxMessageBox(m_frontEnd, e.m_pErrorInfo ? e.m_pErrorInfo->m_strDescription : e.FrameworkDescription(), MB_OK);
        // Dropping the unopened object keeps Found() free of a database that the table steps could
        // not use.
        database.reset();
        return false;
    }
}

ValidationOutcome CDatabaseValidation::ReadConfigurationTable() {
    {
        // The inner block destroys the record set before the schema file and the data source are
        // tried.
        CDaoODBCInfo configuration(m_found.SharedDatabase.get());
        try {
            configuration.Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0);
            // MoveFirst fails on an empty record set, so a table without rows skips the loop and
            // leaves the settings as they were.
            if (!configuration.IsEOF()) {
                configuration.MoveFirst();
                while (!configuration.IsEOF()) {
                    // Rows may come in any order and rows with other names are ignored; if a name
                    // occurs twice, the later row overwrites the earlier one.
                    if (configuration.m_ODBCINFO == "ODBC CONNECTION") {
                        m_found.ConnectionSettings.dataSourceName = configuration.m_DATA;
                    } else if (configuration.m_ODBCINFO == "SCHEMA FILE") {
                        m_found.ConnectionSettings.schemaFilePath = configuration.m_DATA;
                    }
                    configuration.MoveNext();
                }
            }
            configuration.Close();
        } catch (const CDaoException& e) {
            // The error code counts as a missing table only while the record set is not open. The
            // same code raised while rows are being read is reported as a failure of the
            // configuration table.
            if (!configuration.IsOpen() && IsMissingTable(e)) {
                return ValidationOutcome::NoConfigurationTable;
            }
            configuration.Close();
            ShowDaoError(m_frontEnd, e, LoadString(StringId::OdbcInfoTableContext));
            return ValidationOutcome::ConfigurationTableFailed;
        }
    }
    CFileException schemaFailure;
    // This has to precede the ODBC check, which needs the connect options and schema name that a
    // successful read writes into the settings.
    if (!ReadSchemaFile(m_found.ConnectionSettings, m_iceKeyText, &schemaFailure)) {
        ShowMessage(m_frontEnd,
                    FormatText(LoadString(StringId::SchemaFileUnreadable).c_str(),
                               m_found.ConnectionSettings.schemaFilePath.c_str(), schemaFailure.Reason().c_str()),
                    StringId::None, MB_OK | MB_ICONEXCLAMATION);
        return ValidationOutcome::SchemaFileFailed;
    }
    if (!CheckOdbcConnection(m_found.ConnectionSettings, m_workspace, m_frontEnd)) {
        return ValidationOutcome::OdbcCheckFailed;
    }
    return ValidationOutcome::Valid;
}

ValidationOutcome CDatabaseValidation::ReadSystemTable() {
    CDaoUserSet systemTable(m_found.SharedDatabase.get());
    try {
        // Being able to open the table is the whole test: no row is looked at, so an empty table
        // passes too.
        systemTable.Open(dbOpenSnapshot, nullptr, 0);
        systemTable.Close();
        return ValidationOutcome::Valid;
    } catch (const CDaoException& e) {
        const std::string context =
            FormatText(LoadString(StringId::NotATrelvoDatabase).c_str(), m_currentDatabasePath.c_str());
        ShowDaoError(m_frontEnd, e, context);
        return ValidationOutcome::SystemTableFailed;
    }
}

}  // namespace vexlor::database
