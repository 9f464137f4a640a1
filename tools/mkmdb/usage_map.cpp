/*
 * Builds the bitmap that records which pages belong to a table. BuildUsageMap looks at the lowest
 * and highest page and picks the form: InlineMap if their bits fit one bitmap, otherwise
 * ReferenceMap. Only the second changes the image, by appending bitmap pages.
 */
#include "tools/mkmdb/usage_map.h"

#include <algorithm>
#include <map>

#include "tools/mkmdb/byte_order.h"

namespace vexlor::mkmdb {

namespace {

constexpr std::uint8_t kInlineMap = 0x00;
constexpr std::uint8_t kReferenceMap = 0x01;
constexpr std::uint8_t kBitmapPageType = 0x05;

// Bit 10 lands in byte 1 with mask 0x04. Setting a bit twice changes nothing, so duplicate pages
// do no harm.
void SetBit(std::span<std::uint8_t> bitmap, std::size_t bit) {
    bitmap[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

// Every page must lie at or above firstPage and within the bitmap's span of it; a lower one would
// wrap in the unsigned subtraction. BuildUsageMap ensures both before calling.
Bytes InlineMap(const JetFormat& format, const std::vector<std::uint32_t>& pages, std::uint32_t firstPage) {
    Bytes map(5 + format.usageMapBitmapSize, 0);
    PutU8(map, 0, kInlineMap);
    PutU32(map, 1, firstPage);
    const auto bitmap = std::span(map).subspan(5);
    for (const std::uint32_t page : pages) {
        SetBit(bitmap, page - firstPage);
    }
    return map;
}

Bytes ReferenceMap(PageImage& image, const std::vector<std::uint32_t>& pages) {
    const JetFormat& format = image.Format();
    const std::size_t perBitmapPage = format.PagesPerBitmapPage();
    std::map<std::size_t, std::vector<std::uint32_t>> pagesByRange;
    for (const std::uint32_t page : pages) {
        pagesByRange[page / perBitmapPage].push_back(page);
    }
    Bytes map(1 + 4 * format.BitmapPagePointers(), 0);
    PutU8(map, 0, kReferenceMap);
    // Ranges without pages get no bitmap page, and their pointers stay 0 from the initial fill.
    for (const auto& [range, rangePages] : pagesByRange) {
        if (range >= format.BitmapPagePointers()) {
            throw WriterError("a table's pages lie beyond what a usage map can cover");
        }
        const std::uint32_t bitmapPage = image.AppendPage();
        const auto page = image.Page(bitmapPage);
        PutU8(page, 0, kBitmapPageType);
        PutU8(page, 1, 0x01);
        for (const std::uint32_t covered : rangePages) {
            SetBit(page.subspan(4), covered - range * perBitmapPage);
        }
        PutU32(map, 1 + 4 * range, bitmapPage);
    }
    return map;
}

}  // namespace

Bytes BuildUsageMap(PageImage& image, const std::vector<std::uint32_t>& pages) {
    const JetFormat& format = image.Format();
    if (pages.empty()) {
        return InlineMap(format, pages, 0);
    }
    const auto [lowest, highest] = std::minmax_element(pages.begin(), pages.end());
    // Maps of small files start at page 0, as Access writes them; others start at the table's first page.
    const std::uint32_t firstPage = *highest < format.usageMapBitmapSize * 8 ? 0 : *lowest;
    // If the bitmap had 64 bytes, thus 512 bits, pages 600 to 700 would start at 600 and fit
    // inline, while pages 10 and 700 would start at 10, lie 690 apart and need a reference map.
    if (*highest - firstPage < format.usageMapBitmapSize * 8) {
        return InlineMap(format, pages, firstPage);
    }
    return ReferenceMap(image, pages);
}

}  // namespace vexlor::mkmdb
