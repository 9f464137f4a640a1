/*
 * Holds the SQL of a scan: a parameter query that finds modules by attach name, and two queries
 * over scripts joined to the source of their current version.
 */
#pragma once

namespace vexlor::app {

// The SQL texts of the scan run.
inline constexpr const char* kAliasQuerySql =
    "PARAMETERS [PARAM0] TEXT ; SELECT [MODULE] FROM [ZV_MAP_ATTACH_ALIAS] WHERE [ATTACH_NAME] = [PARAM0] ;";

// The join must match the one in kScriptsSql, or the progress range would differ from the rows
// read.
inline constexpr const char* kCountScriptsSql =
    "SELECT COUNT(*) AS [COUNT] FROM [ZV_SCRIPT] INNER JOIN [ZV_SCRIPT_SOURCE] ON [ZV_SCRIPT].[ZV_NAME] = "
    "[ZV_SCRIPT_SOURCE].[ZV_NAME] AND [ZV_SCRIPT].[CURRENT_VERSION] = [ZV_SCRIPT_SOURCE].[ZV_VERSION];";

inline constexpr const char* kScriptsSql =
    "SELECT [ZV_SCRIPT].[ZV_NAME] AS [ZV_NAME], [ZV_SCRIPT_SOURCE].[ZV_VERSION] AS [ZV_VERSION], "
    "[ZV_SCRIPT_SOURCE].[SOURCE_CODE] AS [SOURCE_CODE] FROM [ZV_SCRIPT] INNER JOIN [ZV_SCRIPT_SOURCE] ON "
    "[ZV_SCRIPT].[ZV_NAME] = [ZV_SCRIPT_SOURCE].[ZV_NAME] AND [ZV_SCRIPT].[CURRENT_VERSION] = "
    "[ZV_SCRIPT_SOURCE].[ZV_VERSION] ORDER BY [ZV_SCRIPT].[ZV_NAME] ASC ;";

}  // namespace vexlor::app
