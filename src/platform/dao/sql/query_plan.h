#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/core/cell.h"
#include "platform/dao/core/table_source.h"

// A query with its names resolved against the database's tables, ready to run.
namespace vexlor::dao::sql {

// During a run each row is a list of slots: the read columns of the first table, then those of the
// joined table.
struct ValueSource {
    enum class Kind { Column, Parameter, Constant };
    Kind kind = Kind::Constant;
    std::size_t index = 0;  // Column: the slot; Parameter: the parameter's number
    Cell constant;
};

// Texts are compared without regard to case, numbers as numbers.
enum class CompareAs { Text, Number };

struct PlannedComparison {
    ValueSource left;
    ValueSource right;
    CompareAs compareAs = CompareAs::Text;
};

struct PlannedTable {
    std::shared_ptr<TableSource> source;
    std::vector<std::size_t> columns;  // the source's columns that are read, in slot order
};

struct PlannedOutput {
    std::string name;       // the field's name in the result
    std::string qualified;  // "table.column" for a column, else the name
    ValueSource value;
};

struct PlannedOrder {
    std::size_t slot = 0;
    bool descending = false;
};

struct PlannedParameter {
    std::string name;
    bool declaredText = false;  // declared in PARAMETERS (as TEXT); otherwise an unknown name
};

struct QueryPlan {
    std::vector<PlannedTable> tables;  // one, or two for an INNER JOIN
    std::vector<ColumnKind> slotKinds;
    std::vector<std::pair<std::size_t, std::size_t>> joinKeys;  // first table's slot = joined table's slot
    std::vector<CompareAs> joinKeyKinds;
    std::vector<PlannedComparison> filters;  // WHERE, all must hold
    bool countRows = false;                  // SELECT COUNT(*): one row with the count
    std::vector<PlannedOutput> outputs;
    std::vector<PlannedOrder> order;
    std::vector<PlannedParameter> parameters;

    std::size_t SlotCount() const { return slotKinds.size(); }
};

}  // namespace vexlor::dao::sql
