#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/mkmdb/jet_format.h"

namespace vexlor::mkmdb {

// The file under construction: a growing list of zero-filled pages, addressed by page number.
class PageImage {
public:
    explicit PageImage(const JetFormat& format) : format_(format) {}

    const JetFormat& Format() const { return format_; }
    // Appends a zero-filled page and returns its number. Spans of earlier pages stay valid.
    std::uint32_t AppendPage();
    std::span<std::uint8_t> Page(std::uint32_t number) { return pages_.at(number); }
    std::span<const std::uint8_t> Page(std::uint32_t number) const { return pages_.at(number); }
    std::uint32_t PageCount() const { return static_cast<std::uint32_t>(pages_.size()); }
    // The whole file, page after page.
    Bytes Flatten() const;

private:
    const JetFormat& format_;
    std::vector<Bytes> pages_;
};

}  // namespace vexlor::mkmdb
