#pragma once

// The database layer (src/database): decides whether a file is a supported Trelvo database, through
// the engine (platform/dao) and, for a database backed by a data source, ODBC (platform/odbc), and
// shows its failures. It may use decoding, resources and the platform.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "decoding/connection_settings.h"
#include "platform/dao/dao_database.h"

namespace vexlor::framework {
class FrontEnd;
}  // namespace vexlor::framework

namespace vexlor::database {

// Outcome codes of the two table steps of the validation.
enum class ValidationOutcome : int {
    Valid = 0,
    SystemTableFailed = 2,
    NoConfigurationTable = 5,
    ConfigurationTableFailed = 6,
    OdbcCheckFailed = 7,
    SchemaFileFailed = 8,
};

// What a successful validation hands to the scan: the open engine database and how to reach the data
// source behind it (empty settings for a plain Access database).
struct ValidatedDatabase {
    std::unique_ptr<dao::CDaoDatabase> SharedDatabase;
    decoding::ConnectionSettingSet ConnectionSettings;
};

// The gate before the scan: opens the Access file at CurrentDatabasePath and decides whether it is a
// supported Trelvo database. A database with the table ODBCINFO is checked through its data source;
// one without it must have the system table ZV_DTLSYSTEM. Every failure is shown by the step that met it,
// in a box of the front end. The database is opened on the workspace, which must outlive the
// validation. The schema file is decrypted with the key text.
class CDatabaseValidation {
public:
    CDatabaseValidation(std::string currentDatabasePath, const dao::CDaoWorkspace& workspace, std::string iceKeyText,
                        framework::FrontEnd& frontEnd)
        : m_currentDatabasePath(std::move(currentDatabasePath)),
          m_workspace(workspace),
          m_iceKeyText(std::move(iceKeyText)),
          m_frontEnd(frontEnd) {}

    // The whole gate: the open database and its settings, or nullopt once the failure was shown.
    std::optional<ValidatedDatabase> OpenAndValidateDatabase();

    // The steps, each working on Found().
    bool OpenDaoDatabase();
    ValidationOutcome ReadConfigurationTable();
    ValidationOutcome ReadSystemTable();

    const std::string& CurrentDatabasePath() const { return m_currentDatabasePath; }
    // What the steps have found so far; no database after a failed open.
    const ValidatedDatabase& Found() const { return m_found; }

private:
    std::string m_currentDatabasePath;
    const dao::CDaoWorkspace& m_workspace;
    std::string m_iceKeyText;
    framework::FrontEnd& m_frontEnd;
    ValidatedDatabase m_found;
};

}  // namespace vexlor::database
