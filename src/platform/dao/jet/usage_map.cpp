/*
 * Checks where a table's usage maps lie and expands a map into page numbers. CheckUsageMapRow
 * follows a pointer to the map's row and makes sure that the row exists and starts with a known
 * type. UsageMapPages works on map bytes its caller already has, in either form: a bitmap in the
 * row itself, or a list of pages that hold bitmaps. Its result is in ascending order, which
 * TablePageCheck depends on.
 */
#include "platform/dao/jet/usage_map.h"

#include "platform/dao/jet/data_page.h"

namespace vexlor::dao::jet {
namespace {

constexpr std::size_t kMapHeader = 5;  // type byte and the first page (type 0)
constexpr std::uint8_t kInlineMap = 0;
constexpr std::uint8_t kReferenceMap = 1;
constexpr std::uint8_t kBitmapPage = 0x05;
constexpr std::size_t kBitmapPageHeader = 4;

std::string MapOf(UsageMapRole role, const std::string& table) {
    return std::string(role == UsageMapRole::OwnedPages ? "the usage map" : "the free-space map") + " of table '" +
           table + "'";
}

EngineError UnknownType(const JetFile& file, UsageMapRole role, const std::string& table) {
    return file.Damaged(MapOf(role, table) + " has an unknown type");
}

// Adds the page firstPage + n for every set bit n of the bitmap; each must lie inside the file.
void AddBitmapPages(std::span<const std::uint8_t> bitmap, std::uint64_t firstPage, const JetFile& file,
                    const std::string& table, std::vector<std::uint32_t>& pages) {
    for (std::size_t byte = 0; byte < bitmap.size(); ++byte) {
        // Shifting ends once no higher bit is set, so a zero byte is passed over at once.
        for (int bit = 0; bitmap[byte] >> bit != 0; ++bit) {
            if (((bitmap[byte] >> bit) & 1) == 0) {
                continue;
            }
            // With firstPage 100, bit 3 of byte 2 stands for page 100 + 16 + 3 = 119. The sum has
            // 64 bits, so a large firstPage cannot wrap round to a page inside the file.
            const std::uint64_t page = firstPage + byte * 8 + static_cast<std::size_t>(bit);
            if (page >= file.PageCount()) {
                throw file.Damaged("the usage map of table '" + table + "' names page " + std::to_string(page) +
                                   ", beyond the end of the file");
            }
            // Page 0 holds the file's header and no rows, and TablePageCheck uses 0 for "no page
            // yet", so its bit is ignored.
            if (page != 0) {
                pages.push_back(static_cast<std::uint32_t>(page));
            }
        }
    }
}

}  // namespace

void CheckUsageMapRow(const JetFile& file, std::uint32_t pointer, UsageMapRole role, const std::string& table) {
    // The pointer is page << 8 | row: 0x1203 means row 3 of page 18.
    const std::uint32_t page = pointer >> 8;
    const std::size_t row = pointer & 0xFF;
    const std::string where = " row " + std::to_string(row) + " of page " + std::to_string(page);
    if (page >= file.PageCount()) {
        throw file.Damaged(MapOf(role, table) + " lies on page " + std::to_string(page) +
                           ", beyond the end of the file");
    }
    std::vector<std::uint8_t> bytes;
    file.ReadPage(page, bytes);
    // Each test secures what the next one reads: the row count has meaning only on a data page,
    // and a row can be located only if its number is below that count.
    if (!IsDataPage(bytes)) {
        throw file.Damaged(MapOf(role, table) + " lies on page " + std::to_string(page) + ", which is not a data page");
    }
    const std::size_t rows = RowCountOf(bytes, file.Header().version);
    if (row >= rows) {
        throw file.Damaged(MapOf(role, table) + " is" + where + ", which holds " + std::to_string(rows) + " rows");
    }
    const auto place = FindRow(bytes, file.Header().version, row);
    if (!place) {
        throw file.Damaged(MapOf(role, table) + " on" + where + " lies outside its page");
    }
    if (place->deleted) {
        throw file.Damaged(MapOf(role, table) + " on" + where + " is marked deleted");
    }
    if (bytes[place->start] != kInlineMap && bytes[place->start] != kReferenceMap) {
        throw UnknownType(file, role, table);
    }
}

std::vector<std::uint32_t> UsageMapPages(std::span<const std::uint8_t> map, const JetFile& file,
                                         const std::string& table) {
    // Five bytes are enough: an inline map with nothing after its header gives an empty list.
    if (map.size() < kMapHeader) {
        throw file.Damaged("the usage map of table '" + table + "' is missing or too short");
    }
    std::vector<std::uint32_t> pages;
    if (map[0] == kInlineMap) {
        AddBitmapPages(map.subspan(kMapHeader), ReadU32(map, 1), file, table, pages);
        return pages;
    }
    if (map[0] != kReferenceMap) {
        throw UnknownType(file, UsageMapRole::OwnedPages, table);
    }
    const std::size_t pageSize = file.Header().pageSize;
    // With 4096-byte pages, one bitmap page covers (4096 - 4) * 8 = 32736 pages.
    const std::uint64_t pagesPerBitmapPage = (pageSize - kBitmapPageHeader) * 8;
    std::vector<std::uint8_t> bitmapPage;
    // The pointers start right after the type byte, so a map of 9 bytes has entries 0 and 1; a
    // rest shorter than four bytes is ignored.
    for (std::size_t entry = 0; 1 + entry * 4 + 4 <= map.size(); ++entry) {
        const std::uint32_t page = ReadU32(map, 1 + entry * 4);
        // An unused slot adds no pages but still counts: entry 2 starts at page 65472 (with
        // 4096-byte pages) whether or not entry 1 is used.
        if (page == 0) {
            continue;
        }
        if (page >= file.PageCount()) {
            throw file.Damaged("the usage map of table '" + table + "' points to page " + std::to_string(page) +
                               ", beyond the end of the file");
        }
        file.ReadPage(page, bitmapPage);
        if (bitmapPage[0] != kBitmapPage) {
            throw file.Damaged("page " + std::to_string(page) + ", named in the usage map of table '" + table +
                               "', is not a usage-map page");
        }
        AddBitmapPages(std::span(bitmapPage).subspan(kBitmapPageHeader), entry * pagesPerBitmapPage, file, table,
                       pages);
    }
    return pages;
}

}  // namespace vexlor::dao::jet
