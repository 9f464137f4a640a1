/*
 * Lists the files a report must not replace, each paired with the message that refuses it. The
 * list only names paths; CreateReportFile compares them with the report and fills in the message.
 */
#include "app/protected_files.h"

#include "database/database_validation.h"
#include "database/odbc_connection_check.h"
#include "platform/dao/odbc/data_source_files.h"

namespace vexlor::app {

using database::OdbcConnectString;
using database::ValidatedDatabase;
using decoding::ConnectionSettingSet;

namespace {

// Each format takes two strings in this order: the report path, then the protected path.
constexpr const char* kIsTheDatabase = "The report file '%s' is the database file '%s'. Choose another report file.";
constexpr const char* kIsALinkedFile =
    "The report file '%s' is the file '%s' that the database links to. Choose another report file.";
constexpr const char* kIsTheSchemaFile =
    "The report file '%s' is the schema file '%s' named in the database. Choose another report file.";

}  // namespace

std::vector<ProtectedFile> ProtectedFilesOf(const std::string& databasePath, const ValidatedDatabase& database) {
    // The database comes first because the first match gives the message: a link back to the
    // database is still refused as the database itself.
    std::vector<ProtectedFile> files{{databasePath, kIsTheDatabase}};
    for (std::string& linked : database.SharedDatabase->LinkedFiles()) {
        files.push_back({std::move(linked), kIsALinkedFile});
    }
    const ConnectionSettingSet& settings = database.ConnectionSettings;
    // Without a data source name there is no connect string to look up.
    if (!settings.dataSourceName.empty()) {
        const std::string connect = OdbcConnectString(settings.dataSourceName, settings.connectOptions);
        for (std::string& dataSourceFile : dao::odbc::DataSourceFiles(connect)) {
            files.push_back({std::move(dataSourceFile), kIsALinkedFile});
        }
    }
    if (!settings.schemaFilePath.empty()) {
        files.push_back({settings.schemaFilePath, kIsTheSchemaFile});
    }
    return files;
}

}  // namespace vexlor::app
