#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dao/engine/cell.h"

namespace dao::sql {

// Rows of a fixed number of cells, kept in blocks so that growing never copies what is stored (a
// result of hundreds of thousands of rows never needs twice its size while it grows).
class RowStore {
public:
    explicit RowStore(std::size_t width) : m_width(width) {}

    std::size_t Width() const { return m_width; }
    std::size_t Size() const { return m_rows; }
    // Moves the cells of one row in; cells holds Width() cells.
    void Append(std::vector<Cell>& cells);
    const Cell* Row(std::size_t row) const {
        return m_blocks[row / kRowsPerBlock].get() + (row % kRowsPerBlock) * m_width;
    }

private:
    static constexpr std::size_t kRowsPerBlock = 1024;

    std::size_t m_width;
    std::size_t m_rows = 0;
    std::vector<std::unique_ptr<Cell[]>> m_blocks;
};

inline void RowStore::Append(std::vector<Cell>& cells) {
    if (m_rows % kRowsPerBlock == 0) {
        m_blocks.push_back(std::make_unique<Cell[]>(kRowsPerBlock * m_width));
    }
    Cell* row = m_blocks.back().get() + (m_rows % kRowsPerBlock) * m_width;
    for (std::size_t i = 0; i < m_width; ++i) {
        row[i] = std::move(cells[i]);
    }
    ++m_rows;
}

}  // namespace dao::sql
