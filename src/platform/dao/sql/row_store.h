#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/dao/core/cell.h"

namespace vexlor::dao::sql {

// Rows of a fixed number of cells, kept in blocks of at most 1024 rows: growing copies at most one
// block, never the whole store (a result of hundreds of thousands of rows never needs twice its size
// while it grows), and a store of a few rows stays small. Appending may move the rows of the last
// block: pointers from Row() hold until the next Append.
class RowStore {
public:
    explicit RowStore(std::size_t width) : m_width(width) {}

    std::size_t Width() const { return m_width; }
    std::size_t Size() const { return m_rows; }
    // Moves the cells of one row in; cells holds Width() cells.
    void Append(std::vector<Cell>& cells) {
        if (m_rows % kRowsPerBlock == 0) {
            m_blocks.emplace_back();
        }
        auto& block = m_blocks.back();
        for (std::size_t i = 0; i < m_width; ++i) {
            block.push_back(std::move(cells[i]));
        }
        ++m_rows;
    }
    const Cell* Row(std::size_t row) const {
        return m_blocks[row / kRowsPerBlock].data() + (row % kRowsPerBlock) * m_width;
    }

private:
    static constexpr std::size_t kRowsPerBlock = 1024;

    std::size_t m_width;
    std::size_t m_rows = 0;
    std::vector<std::vector<Cell>> m_blocks;
};

}  // namespace vexlor::dao::sql
