#include "platform/dao/jet/data_page.h"

namespace dao::jet {
namespace {

constexpr std::uint8_t kDataPage = 0x01;
constexpr std::uint16_t kOffsetMask = 0x1FFF;
constexpr std::uint16_t kDeletedFlag = 0x4000;

std::size_t RowCountOffset(JetVersion version) {
    return version == JetVersion::Jet3 ? 8 : 12;
}

}  // namespace

bool IsDataPage(std::span<const std::uint8_t> page) {
    return !page.empty() && page[0] == kDataPage;
}

std::optional<RowPlace> FindRow(std::span<const std::uint8_t> page, JetVersion version, std::size_t row) {
    const std::size_t countOffset = RowCountOffset(version);
    if (page.size() < countOffset + 2) {
        return std::nullopt;
    }
    const std::size_t count = ReadU16(page, countOffset);
    const std::size_t tableEnd = countOffset + 2 + 2 * count;
    if (row >= count || tableEnd > page.size()) {
        return std::nullopt;
    }
    const std::uint16_t entry = ReadU16(page, countOffset + 2 + 2 * row);
    RowPlace place;
    place.start = entry & kOffsetMask;
    place.end = row == 0 ? page.size() : ReadU16(page, countOffset + 2 * row) & kOffsetMask;
    place.deleted = (entry & kDeletedFlag) != 0;
    if (place.start < tableEnd || place.start >= place.end || place.end > page.size()) {
        return std::nullopt;
    }
    return place;
}

}  // namespace dao::jet
