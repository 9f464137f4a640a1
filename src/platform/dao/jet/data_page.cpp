/*
 * Finds rows in the raw bytes of a Jet data page. RowTableEnd checks that the row table fits in
 * the page, and only then does PlaceOf turn an entry into a byte range; FindRow does this for one
 * row, FindLiveRows for the whole page. Offsets that do not fit are reported in the result, not
 * thrown.
 */
#include "platform/dao/jet/data_page.h"

namespace vexlor::dao::jet {
namespace {

constexpr std::uint8_t kDataPage = 0x01;
constexpr std::size_t kOwnerOffset = 4;
constexpr std::uint16_t kOffsetMask = 0x1FFF;
constexpr std::uint16_t kDeletedFlag = 0x4000;

std::size_t RowCountOffset(JetVersion version) {
    return version == JetVersion::Jet3 ? 8 : 12;
}

// The row table of a data page: where it ends, or nothing when it does not end inside the page.
std::optional<std::size_t> RowTableEnd(std::span<const std::uint8_t> page, JetVersion version, std::size_t& count) {
    const std::size_t countOffset = RowCountOffset(version);
    if (page.size() < countOffset + 2) {
        return std::nullopt;
    }
    count = ReadU16(page, countOffset);
    // The count takes two bytes and each entry two more: a Jet4 page with 3 rows gives 12 + 2 + 6
    // = 20.
    const std::size_t tableEnd = countOffset + 2 + 2 * count;
    if (tableEnd > page.size()) {
        return std::nullopt;
    }
    return tableEnd;
}

// Row `row` of a page whose row table ends at tableEnd; nothing when its bytes are not inside the page.
std::optional<RowPlace> PlaceOf(std::span<const std::uint8_t> page, JetVersion version, std::size_t tableEnd,
                                std::size_t row) {
    const std::size_t countOffset = RowCountOffset(version);
    const std::uint16_t entry = ReadU16(page, countOffset + 2 + 2 * row);
    RowPlace place;
    place.start = entry & kOffsetMask;
    // The entry of row - 1 sits at countOffset + 2 * row. In a 4096-byte page with the entries
    // 0x0FC0 and 0x4F80, row 0 is [4032, 4096) and row 1 is [3968, 4032), deleted. The mask is
    // needed because the earlier entry may carry flags too.
    place.end = row == 0 ? page.size() : ReadU16(page, countOffset + 2 * row) & kOffsetMask;
    place.deleted = (entry & kDeletedFlag) != 0;
    // A row may not reach into the row table, be empty or run past the page.
    if (place.start < tableEnd || place.start >= place.end || place.end > page.size()) {
        return std::nullopt;
    }
    return place;
}

bool IsDeleted(std::span<const std::uint8_t> page, JetVersion version, std::size_t row) {
    return (ReadU16(page, RowCountOffset(version) + 2 + 2 * row) & kDeletedFlag) != 0;
}

}  // namespace

bool IsDataPage(std::span<const std::uint8_t> page) {
    return page.size() >= kOwnerOffset + 4 && page[0] == kDataPage;
}

bool IsDataPageOf(std::span<const std::uint8_t> page, std::uint32_t owner) {
    return IsDataPage(page) && ReadU32(page, kOwnerOffset) == owner;
}

std::size_t RowCountOf(std::span<const std::uint8_t> page, JetVersion version) {
    return ReadU16(page, RowCountOffset(version));
}

// Deleted rows are returned too, with deleted set, so the caller has to check the flag.
std::optional<RowPlace> FindRow(std::span<const std::uint8_t> page, JetVersion version, std::size_t row) {
    std::size_t count = 0;
    const auto tableEnd = RowTableEnd(page, version, count);
    if (!tableEnd || row >= count) {
        return std::nullopt;
    }
    return PlaceOf(page, version, *tableEnd, row);
}

LiveRows FindLiveRows(std::span<const std::uint8_t> page, JetVersion version) {
    LiveRows live;
    std::size_t count = 0;
    const auto tableEnd = RowTableEnd(page, version, count);
    if (!tableEnd) {
        live.tableFits = false;
        return live;
    }
    for (std::size_t row = 0; row < count; ++row) {
        // Tested before the place, so that bad offsets of a deleted row do not condemn the page.
        if (IsDeleted(page, version, row)) {
            continue;
        }
        if (!PlaceOf(page, version, *tableEnd, row)) {
            live.rowOutside = row;
            // Drops the rows found so far, so that a caller does not take a partial list for the
            // whole page.
            live.rows.clear();
            return live;
        }
        live.rows.push_back(static_cast<std::uint16_t>(row));
    }
    return live;
}

}  // namespace vexlor::dao::jet
