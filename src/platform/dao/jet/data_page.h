#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/dao/jet/jet_file.h"

namespace vexlor::dao::jet {

// The owner word of long-value pages, in place of a table-definition page.
inline constexpr std::uint32_t kLongValueOwner = 0x4C41564C;  // "LVAL"

// The bytes of one row of a data page: [start, end).
struct RowPlace {
    std::size_t start = 0;
    std::size_t end = 0;
    bool deleted = false;
};

// Data pages (type 0x01) name their owner (a table-definition page, or kLongValueOwner) and hold a row
// count and a table of row offsets after their header; rows are packed from the end of the page, so
// row i ends where row i - 1 starts.
bool IsDataPage(std::span<const std::uint8_t> page);
bool IsDataPageOf(std::span<const std::uint8_t> page, std::uint32_t owner);
// The number of rows the page's header states.
std::size_t RowCountOf(std::span<const std::uint8_t> page, JetVersion version);
// The row, or nothing when the page has no such row or its offsets are not sound.
std::optional<RowPlace> FindRow(std::span<const std::uint8_t> page, JetVersion version, std::size_t row);

// What a reader must find on a data page: the rows not marked deleted (an overflow stub, whose row
// lives on elsewhere, is marked as deleted), in order.
struct LiveRows {
    bool tableFits = true;                  // the row table ends inside the page
    std::optional<std::size_t> rowOutside;  // the first live row whose bytes are not inside the page
    std::vector<std::uint16_t> rows;        // when both are sound
};
LiveRows FindLiveRows(std::span<const std::uint8_t> page, JetVersion version);

}  // namespace vexlor::dao::jet
