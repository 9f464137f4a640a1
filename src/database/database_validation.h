#pragma once

// Outcome codes of the two table steps of the validation.
enum ValidationOutcome : int {
    Valid = 0,
    SystemTableFailed = 2,
    NoConfigurationTable = 5,
    ConfigurationTableFailed = 6,
    OdbcCheckFailed = 7,
    SchemaFileFailed = 8,
};

// The gate before the scan: opens CurrentDatabasePath into SharedDatabase and decides whether it is a
// supported Trelvo database. A database with the table ODBCINFO is checked through its data source;
// one without it must have the system table ZV_DTLSYSTEM. Every failure is shown by the step that met it.
// The application object inherits these operations.
class CDatabaseValidation {
public:
    virtual ~CDatabaseValidation() = default;

    bool OpenAndValidateDatabase();
    bool OpenDaoDatabase();
    ValidationOutcome ReadConfigurationTable();
    ValidationOutcome ReadSystemTable();
};
