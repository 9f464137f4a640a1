#pragma once

#include <string>

namespace vexlor::decoding {

// The two values taken from a connection string: what follows the data source name when connecting,
// and the schema that holds the system table.
struct ConnectionStringParts {
    std::string connectOptions;
    std::string schemaName;
};

// Splits at the first ";SCH=" (any case): the options end with its semicolon and the schema name runs
// to the next semicolon. Without one, the options are the whole string and the schema name is the
// first attribute without its first four characters. A zero character ends the string.
ConnectionStringParts SplitConnectionString(const std::string& connectionString);

}  // namespace vexlor::decoding
