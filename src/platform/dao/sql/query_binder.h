#pragma once

#include <string>
#include <vector>

#include "platform/dao/core/table_source.h"
#include "platform/dao/sql/query_plan.h"
#include "platform/dao/sql/sql_syntax.h"
#include "platform/dao/text/code_page.h"

namespace vexlor::dao::sql {

// Resolves a parsed statement against the database's tables, as Jet does:
// - a name is a column of a table in FROM (qualified or not; ambiguous: 3079), else a parameter
//   declared in PARAMETERS, else an implicit parameter that must be given a value like any other
//   (so a misspelt column makes the open fail with "Too few parameters. Expected 1.");
// - a text that is only a table name selects boundColumns (the record set's bound fields), or all
//   columns when there are none.
// Throws EngineError (3078 unknown table, 3079, 3122, 3117, 3296, 3615, 3464 ...).
QueryPlan BindQuery(const SelectStatement& statement, DataSource& tables, const CodePage& codePage,
                    const std::vector<std::string>& boundColumns);

}  // namespace vexlor::dao::sql
