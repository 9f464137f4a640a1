/*
 * Checks that every page a usage map names exists in the file, looking only at the highest page of
 * each bitmap. CheckUsageMap picks the layout by the map's type byte and hands each bitmap, with
 * the page its first bit stands for, to CheckBitmap, which throws on a page at or past the page
 * count.
 */
#include "platform/dao/jet/usage_map_check.h"

#include <vector>

namespace dao::jet {
namespace {

constexpr std::size_t kMapHeader = 5;  // type byte and the first page (type 0)

// Every set bit of the bitmap stands for the page firstPage + bit number; the highest one must exist.
void CheckBitmap(std::span<const std::uint8_t> bitmap, std::uint64_t firstPage, const JetFile& file) {
    std::size_t byte = bitmap.size();
    while (byte > 0 && bitmap[byte - 1] == 0) {
        --byte;
    }
    if (byte == 0) {
        return;
    }
    int bit = 7;
    // Ends at a set bit, since this byte is not zero. Bytes 00 05 with firstPage 100 give byte 2
    // and bit 2: page 100 + 8 + 2 = 110 must exist.
    while (((bitmap[byte - 1] >> bit) & 1) == 0) {
        --bit;
    }
    if (firstPage + (byte - 1) * 8 + static_cast<std::size_t>(bit) >= file.PageCount()) {
        throw file.Damaged("a usage map names a page beyond the end of the file");
    }
}

}  // namespace

void CheckUsageMap(std::span<const std::uint8_t> map, const JetFile& file) {
    if (map.size() < kMapHeader) {
        throw file.Damaged("a usage map is missing or too short");
    }
    if (map[0] == 0) {
        CheckBitmap(map.subspan(kMapHeader), ReadU32(map, 1), file);
        return;
    }
    if (map[0] != 1) {
        throw file.Damaged("a usage map has an unknown type");
    }
    const std::size_t pageSize = file.Header().pageSize;
    const std::uint64_t pagesPerMapPage = (pageSize - 4) * 8;
    std::vector<std::uint8_t> mapPage;
    for (std::size_t entry = 0; 1 + entry * 4 + 4 <= map.size(); ++entry) {
        const std::uint32_t page = ReadU32(map, 1 + entry * 4);
        if (page == 0) {
            // A skipped entry still counts in the numbering: with 4096-byte pages each entry
            // covers 32736 pages, so entry 2 starts at page 65472 whatever comes before it.
            continue;
        }
        file.ReadPage(page, mapPage);
        CheckBitmap(std::span(mapPage).subspan(4), entry * pagesPerMapPage, file);
    }
}

}  // namespace dao::jet
