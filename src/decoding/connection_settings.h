#pragma once

#include <string>

namespace vexlor::decoding {

// The texts that describe how to reach an ODBC-based database. The data source name and the
// schema file path come from the configuration table; the other three are written together on each
// successful read of the schema file. Secret: never print or log the connection string.
struct ConnectionSettingSet {
    std::string dataSourceName;
    std::string schemaFilePath;
    std::string connectionString;
    std::string connectOptions;
    std::string schemaName;
};

}  // namespace vexlor::decoding
