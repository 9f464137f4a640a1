#pragma once

#include <string_view>

#include "platform/dao/sql/sql_syntax.h"

namespace vexlor::dao::sql {

// Parses one statement of the subset:
//   [PARAMETERS name TEXT {, name TEXT} ;]
//   SELECT * | item {, item}  FROM table [INNER JOIN table ON condition]
//   [WHERE condition] [ORDER BY column [ASC|DESC] {, ...}] [;]
// where item is COUNT(*) or a column, a text or a number, each with an optional AS alias, and a
// condition is one or more "a = b" joined by AND (parentheses allowed). A text that is only a table
// name is also accepted. Anything else raises the engine's syntax error (EngineError).
SelectStatement Parse(std::string_view sql);

}  // namespace vexlor::dao::sql
