#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/dao/jet/jet_file.h"

namespace dao::jet {

// The bytes of one row of a data page: [start, end).
struct RowPlace {
    std::size_t start = 0;
    std::size_t end = 0;
    bool deleted = false;
};

// Data pages (type 0x01) hold a row count and a table of row offsets after their header; rows are
// packed from the end of the page, so row i ends where row i - 1 starts.
bool IsDataPage(std::span<const std::uint8_t> page);
// The row, or nothing when the page has no such row or its offsets are not sound.
std::optional<RowPlace> FindRow(std::span<const std::uint8_t> page, JetVersion version, std::size_t row);

}  // namespace dao::jet
