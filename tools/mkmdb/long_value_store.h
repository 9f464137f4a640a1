#pragma once

#include "tools/mkmdb/row_appender.h"

namespace vexlor::mkmdb {

// Size of the field a Memo or OLE value takes in its row, before any inline data.
constexpr std::size_t kLongValueFieldSize = 12;

// Places Memo and OLE data on long-value pages and returns the 12-byte field that points at it:
// u24 length, a flag byte (0x40 one long-value row, 0x00 a chain), u32 pointer to the first row, u32 0.
// Data that fits in one chain row takes a single row; longer data becomes a chain of rows, each a u32
// pointer to the next (0 in the last) and a part of the data. Short values share pages.
class LongValueStore {
public:
    explicit LongValueStore(PageImage& image) : format_(image.Format()), rows_(image, kLongValueOwner) {}

    Bytes StoreOutsideRow(std::span<const std::uint8_t> data);

    // The field for data kept in the row itself (flag 0x80), followed by the data.
    static Bytes InlineField(std::span<const std::uint8_t> data);

private:
    const JetFormat& format_;
    RowAppender rows_;
};

}  // namespace vexlor::mkmdb
