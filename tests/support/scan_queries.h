#pragma once

#include "app/scan_queries.h"

// The SQL texts of the scan run, as the program sends them, for the engine's tests and tools.
namespace dao_test {

inline constexpr const char* kAliasQuery = kAliasQuerySql;
inline constexpr const char* kCountQuery = kCountScriptsSql;
inline constexpr const char* kScriptsQuery = kScriptsSql;

}  // namespace dao_test
