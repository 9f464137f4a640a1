#pragma once

// The SQL texts of the scan run, byte for byte, for the engine's tests, tools and benchmark.
namespace dao_test {

inline constexpr const char* kAliasQuery =
    "PARAMETERS [PARAM0] TEXT ; SELECT [MODULE] FROM [ZV_MAP_ATTACH_ALIAS] WHERE [ATTACH_NAME] = [PARAM0] ;";
inline constexpr const char* kCountQuery =
    "SELECT COUNT(*) AS [COUNT] FROM [ZV_SCRIPT] INNER JOIN [ZV_SCRIPT_SOURCE] ON [ZV_SCRIPT].[ZV_NAME] = "
    "[ZV_SCRIPT_SOURCE].[ZV_NAME] AND [ZV_SCRIPT].[CURRENT_VERSION] = [ZV_SCRIPT_SOURCE].[ZV_VERSION];";
inline constexpr const char* kScriptsQuery =
    "SELECT [ZV_SCRIPT].[ZV_NAME] AS [ZV_NAME], [ZV_SCRIPT_SOURCE].[ZV_VERSION] AS [ZV_VERSION], "
    "[ZV_SCRIPT_SOURCE].[SOURCE_CODE] AS [SOURCE_CODE] FROM [ZV_SCRIPT] INNER JOIN [ZV_SCRIPT_SOURCE] ON "
    "[ZV_SCRIPT].[ZV_NAME] = [ZV_SCRIPT_SOURCE].[ZV_NAME] AND [ZV_SCRIPT].[CURRENT_VERSION] = "
    "[ZV_SCRIPT_SOURCE].[ZV_VERSION] ORDER BY [ZV_SCRIPT].[ZV_NAME] ASC ;";

}  // namespace dao_test
