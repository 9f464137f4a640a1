#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The parsed form of the engine's SQL subset.
namespace vexlor::dao::sql {

// A name as written: [ZV_NAME], ZV_NAME or [ZV_SCRIPT].[ZV_NAME].
struct NameReference {
    std::string table;  // empty when not qualified
    std::string name;

    std::string Spelling() const { return table.empty() ? name : table + "." + name; }
};

// One side of a comparison, or a selected value.
struct Operand {
    enum class Kind { Name, Text, Number };
    Kind kind = Kind::Name;
    NameReference name;       // Kind::Name
    std::string text;         // Kind::Text
    std::int32_t number = 0;  // Kind::Number
};

struct Comparison {  // left = right
    Operand left;
    Operand right;
};

struct SelectItem {
    bool countAll = false;  // COUNT(*)
    Operand value;          // when not countAll
    std::string alias;      // empty when no AS
};

struct OrderItem {
    NameReference column;
    bool descending = false;
};

struct SelectStatement {
    std::vector<std::string> parameters;  // PARAMETERS clause, all of type TEXT
    bool tableNameOnly = false;           // the whole text was a table name: the caller picks the columns
    bool selectAll = false;               // SELECT *
    std::vector<SelectItem> items;
    std::string table;                       // FROM
    std::optional<std::string> joinedTable;  // INNER JOIN
    std::vector<Comparison> joinConditions;  // ON ... AND ...
    std::vector<Comparison> where;           // WHERE ... AND ...
    std::vector<OrderItem> order;
};

}  // namespace vexlor::dao::sql
