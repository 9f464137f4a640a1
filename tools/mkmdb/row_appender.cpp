/*
 * Places rows on data pages and keeps each page header in step after every row. Slots for the row
 * offsets grow upwards behind the row count while the rows themselves grow downwards from the page
 * end, and a page is full when the two would meet. Add only reserves the space and returns it; the
 * caller fills in the bytes.
 */
#include "tools/mkmdb/row_appender.h"

#include "tools/mkmdb/byte_order.h"

namespace vexlor::mkmdb {

namespace {

constexpr std::uint8_t kDataPageType = 0x01;
// Row numbers are one byte wide in row pointers.
constexpr std::size_t kMaxRowsPerPage = 256;

}  // namespace

RowAppender::RowAppender(PageImage& image, std::uint32_t owner, std::uint32_t reservedPage)
    : image_(image), owner_(owner) {
    StartPage(reservedPage);
}

bool RowAppender::FitsOnCurrentPage(std::size_t size) const {
    if (pages_.empty() || rowCount_ == kMaxRowsPerPage) {
        return false;
    }
    // Counts the slot the new row would need as well as those already in use.
    const std::size_t headerEnd = image_.Format().dataRowCountOffset + 2 + 2 * (rowCount_ + 1);
    return headerEnd + size <= lowestRowStart_;
}

PlacedRow RowAppender::Add(std::size_t size) {
    // Checked first because a fresh page would not help, and the fit is not tested again after
    // OpenPage.
    if (size > image_.Format().MaxRowSize()) {
        throw WriterError("a row of " + std::to_string(size) + " bytes does not fit on a page");
    }
    if (!FitsOnCurrentPage(size)) {
        OpenPage();
    }
    const std::uint32_t pageNumber = pages_.back();
    const auto page = image_.Page(pageNumber);
    const std::size_t countOffset = image_.Format().dataRowCountOffset;
    const std::size_t start = lowestRowStart_ - size;
    PutU16(page, countOffset + 2 + 2 * rowCount_, static_cast<std::uint32_t>(start));
    const std::size_t row = rowCount_++;
    lowestRowStart_ = start;
    PutU16(page, countOffset, static_cast<std::uint32_t>(rowCount_));
    const std::size_t headerEnd = countOffset + 2 + 2 * rowCount_;
    // For example, with the row count at offset 12 on a 4096-byte page, a first row of 100 bytes
    // starts at 3996, the header ends at 16 and 3980 bytes are free.
    PutU16(page, 2, static_cast<std::uint32_t>(lowestRowStart_ - headerEnd));
    // Row 3 on page 5 gets the pointer 0x503.
    return {pageNumber << 8 | static_cast<std::uint32_t>(row), page.subspan(start, size)};
}

void RowAppender::OpenPage() {
    StartPage(image_.AppendPage());
}

// Leaves the row count unwritten, relying on the page being zero-filled.
void RowAppender::StartPage(std::uint32_t pageNumber) {
    const auto page = image_.Page(pageNumber);
    PutU8(page, 0, kDataPageType);
    PutU8(page, 1, 0x01);
    PutU32(page, 4, owner_);
    const std::size_t headerEnd = image_.Format().dataRowCountOffset + 2;
    PutU16(page, 2, static_cast<std::uint32_t>(image_.Format().pageSize - headerEnd));
    pages_.push_back(pageNumber);
    rowCount_ = 0;
    lowestRowStart_ = image_.Format().pageSize;
}

// Returns the gap that StartPage and Add record; a further row needs two bytes of it for its slot.
std::size_t FreeSpaceOfDataPage(std::span<const std::uint8_t> page) {
    return GetU16(page, 2);
}

}  // namespace vexlor::mkmdb
