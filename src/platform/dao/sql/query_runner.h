#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/core/cell.h"
#include "platform/dao/sql/query_plan.h"
#include "platform/dao/sql/row_store.h"
#include "platform/dao/text/text_order.h"

namespace vexlor::dao::sql {

// The rows of one run. Rows are kept as their cells; Memo values stay in the file as lazy cells, so a
// result holds a locator per row, not the texts.
struct ResultSet {
    std::vector<std::string> names;           // one per field
    std::vector<std::string> qualifiedNames;  // "table.column" where the field is a column
    RowStore rows{0};                         // per row: the fields, then any sort keys
    std::vector<std::uint32_t> order;         // the rows in result order

    std::size_t RowCount() const { return order.size(); }
    const Cell& At(std::size_t row, std::size_t field) const { return rows.Row(order[row])[field]; }
};

// The parameter values of a run, in the plan's order; nothing where a parameter has no value.
using ParameterValues = std::vector<std::optional<Cell>>;

// Runs a plan. Two tables that their source can join (ODBC tables on one connection) are joined there;
// other joins are hash joins: the first table is read into a table keyed by the join columns, then the
// joined table is read once and each of its rows looked up. A single-table query whose WHERE
// compares columns with parameters reads its table once, at the first run, into an index on those
// columns; each later run is a lookup. Texts compare by the database's TextOrder; results are sorted stably.
class QueryRunner {
public:
    QueryRunner(std::shared_ptr<const QueryPlan> plan, std::shared_ptr<const TextOrder> textOrder);
    ~QueryRunner();
    QueryRunner(const QueryRunner&) = delete;
    QueryRunner& operator=(const QueryRunner&) = delete;

    // Throws EngineError: 3061 when parameters have no value, 3464 when a value does not fit its
    // column, and whatever reading the tables raises.
    ResultSet Run(const ParameterValues& values);
    // The values a run takes (each TEXT parameter as text), without reading a table; 3061 when some
    // parameters have none.
    ParameterValues RunValues(const ParameterValues& values) const;

    const QueryPlan& Plan() const { return *m_plan; }

private:
    class Index;

    std::shared_ptr<const QueryPlan> m_plan;
    std::shared_ptr<const TextOrder> m_textOrder;
    std::unique_ptr<Index> m_index;
};

}  // namespace vexlor::dao::sql
