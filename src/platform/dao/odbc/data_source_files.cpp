/*
 * Collects the files a connect text leads to, first from its own attributes, then from the
 * configuration of the data source it names. One loop over the file keys serves all three sources,
 * each given as a function from key to value, and each value found passes through the same filter
 * for empty, missing and repeated names.
 */
#include "platform/dao/odbc/data_source_files.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/dao/odbc/connect_text.h"
#include "platform/odbc/data_source_attributes.h"

namespace vexlor::dao::odbc {

using vexlor::odbc::DataSourceAttribute;
using vexlor::odbc::FileDataSourceAttribute;
namespace {

// The attributes whose values are database files, for the drivers that take one (SQLite: Database;
// Access and Excel: DBQ).
constexpr const char* kFileKeys[] = {"DATABASE", "DBQ"};

}  // namespace

std::vector<std::string> DataSourceFiles(const std::string& connect) {
    std::vector<std::string> files;
    const auto add = [&files](const std::string& file) {
        std::error_code error;
        // With the error code, exists reports a path it cannot examine as false instead of
        // throwing, so that path is left out. Repeats are found by exact spelling.
        if (!file.empty() && std::filesystem::exists(file, error) &&
            std::find(files.begin(), files.end(), file) == files.end()) {
            files.push_back(file);
        }
    };
    const auto addFileKeys = [&add](const std::function<std::string(const char*)>& attribute) {
        for (const char* key : kFileKeys) {
            add(attribute(key));
        }
    };
    addFileKeys([&connect](const char* key) { return ConnectAttribute(connect, key); });
    const std::string fileDataSource = ConnectAttribute(connect, "FILEDSN");
    add(fileDataSource);
    add(ConnectAttribute(connect, "SAVEFILE"));
    const std::string dataSource = ConnectAttribute(connect, "DSN");
    addFileKeys([&dataSource](const char* key) { return DataSourceAttribute(dataSource, key); });
    // The file data source's own keys are looked up only when the text names one.
    if (!fileDataSource.empty()) {
        addFileKeys([&fileDataSource](const char* key) { return FileDataSourceAttribute(fileDataSource, key); });
    }
    return files;
}

}  // namespace vexlor::dao::odbc
