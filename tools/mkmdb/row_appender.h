#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/mkmdb/page_image.h"

namespace vexlor::mkmdb {

// Where a row went: its pointer (page << 8 | row number) and its bytes, to be filled by the caller.
struct PlacedRow {
    std::uint32_t pointer;
    std::span<std::uint8_t> bytes;
};

// Owner word of long-value pages, in place of a table-definition page.
constexpr std::uint32_t kLongValueOwner = 0x4C41564C;  // "LVAL"

// Fills data pages (type 0x01) of one owner with rows, packed from the end of each page towards its
// header, and opens a new page whenever the next row does not fit.
class RowAppender {
public:
    RowAppender(PageImage& image, std::uint32_t owner) : image_(image), owner_(owner) {}
    // Starts on a page reserved earlier (still zero-filled) instead of a new one.
    RowAppender(PageImage& image, std::uint32_t owner, std::uint32_t reservedPage);

    // Places a row of size bytes (at most the format's MaxRowSize()).
    PlacedRow Add(std::size_t size);
    const std::vector<std::uint32_t>& Pages() const { return pages_; }

private:
    // Whether a row of size bytes still fits on the page in use (false when there is none yet).
    bool FitsOnCurrentPage(std::size_t size) const;
    void OpenPage();
    void StartPage(std::uint32_t pageNumber);

    PageImage& image_;
    std::uint32_t owner_;
    std::vector<std::uint32_t> pages_;
    std::size_t rowCount_ = 0;
    std::size_t lowestRowStart_ = 0;
};

// Free bytes of a data page, as its header records them.
std::size_t FreeSpaceOfDataPage(std::span<const std::uint8_t> page);

}  // namespace vexlor::mkmdb
