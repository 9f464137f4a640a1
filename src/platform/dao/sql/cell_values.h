#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dao/core/cell.h"
#include "platform/dao/sql/query_plan.h"
#include "platform/dao/text/text_order.h"

// How the SQL layer compares, hashes and orders cells.
namespace vexlor::dao::sql {

// The cell as text (numbers in decimal, lazy values read); Null gives nothing.
std::optional<std::string> TextOfCell(const Cell& cell);
// The cell as a whole number; a text that is not one raises 3464.
std::optional<std::int64_t> NumberOfCell(const Cell& cell);

// "a = b" as Jet evaluates it: false when either is Null.
bool CellsEqual(const Cell& left, const Cell& right, CompareAs compareAs, const TextOrder& textOrder);
// A hash that equal cells share (texts hashed by their sort keys); nothing for Null, which equals
// nothing. Different cells may share a hash too: candidates are checked with CellsEqual.
std::optional<std::uint64_t> CellHash(const Cell& cell, CompareAs compareAs, const TextOrder& textOrder);
// Sort order: Null first, numbers by value, texts by the text order; a number before a text.
int CompareCells(const Cell& left, const Cell& right, const TextOrder& textOrder);

}  // namespace vexlor::dao::sql
