/*
 * Grows the database file page by page in memory and joins the pages into one byte sequence at the
 * end.
 */
#include "tools/mkmdb/page_image.h"

#include "tools/mkmdb/jet_writer.h"

namespace vexlor::mkmdb {

namespace {

// Page numbers are 24 bits wide in row pointers.
constexpr std::uint32_t kMaxPages = 1u << 24;

}  // namespace

std::uint32_t PageImage::AppendPage() {
    // The new page's number equals the count before appending, so the highest number handed out is
    // 0xFFFFFF.
    if (pages_.size() >= kMaxPages) {
        throw WriterError("the database needs more pages than the file format can address");
    }
    pages_.emplace_back(format_.pageSize, std::uint8_t{0});
    return static_cast<std::uint32_t>(pages_.size() - 1);
}

Bytes PageImage::Flatten() const {
    Bytes file;
    file.reserve(pages_.size() * format_.pageSize);
    for (const Bytes& page : pages_) {
        file.insert(file.end(), page.begin(), page.end());
    }
    return file;
}

}  // namespace vexlor::mkmdb
