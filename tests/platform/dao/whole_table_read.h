#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/dao/dao_database.h"
#include "platform/dao/engine/engine_database.h"

namespace dao_test {

// Reads every row and value of one table through the engine, long values whole; returns the rows
// read. Throws the engine's error (dao::EngineError) when the table cannot be read.
inline std::size_t ReadWholeTable(vexlor::dao::CDaoDatabase& database, const std::string& table) {
    const auto source = database.Engine()->Tables().FindTable(table);
    std::vector<std::size_t> columns(source->Columns().size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i] = i;
    }
    const auto rows = source->Scan(columns);
    std::vector<vexlor::dao::Cell> cells;
    std::size_t count = 0;
    while (rows->Next(cells)) {
        ++count;
        for (const vexlor::dao::Cell& cell : cells) {
            if (const auto* lazy = std::get_if<vexlor::dao::LazyValue>(&cell)) {
                lazy->Read();
            }
        }
    }
    return count;
}

}  // namespace dao_test
