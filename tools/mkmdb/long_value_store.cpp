/*
 * Stores Memo and OLE data either inline behind its field or in rows on long-value pages, and
 * builds the 12-byte field that describes it. Both public methods check the length before anything
 * is placed.
 */
#include "tools/mkmdb/long_value_store.h"

#include <algorithm>

#include "tools/mkmdb/byte_order.h"

namespace vexlor::mkmdb {

namespace {

constexpr std::uint8_t kInline = 0x80;
constexpr std::uint8_t kSingleRow = 0x40;
constexpr std::uint8_t kChain = 0x00;
// The length is a 24-bit field.
constexpr std::size_t kMaxLongValueSize = (1u << 24) - 1;

void CheckLength(std::size_t length) {
    if (length > kMaxLongValueSize) {
        throw WriterError("a long value of " + std::to_string(length) + " bytes exceeds 16 MB");
    }
}

// Callers run CheckLength first, since a length above 24 bits would not fit the three bytes.
Bytes Field(std::size_t length, std::uint8_t flag, std::uint32_t pointer) {
    Bytes field(kLongValueFieldSize, 0);
    PutU24(field, 0, static_cast<std::uint32_t>(length));
    PutU8(field, 3, flag);
    PutU32(field, 4, pointer);
    return field;
}

}  // namespace

Bytes LongValueStore::InlineField(std::span<const std::uint8_t> data) {
    CheckLength(data.size());
    Bytes field = Field(data.size(), kInline, 0);
    field.insert(field.end(), data.begin(), data.end());
    return field;
}

Bytes LongValueStore::StoreOutsideRow(std::span<const std::uint8_t> data) {
    CheckLength(data.size());
    const std::size_t chunkSize = format_.LongValueChunkSize();
    // Empty data also takes this path, so the chain below has at least two rows and front() is
    // valid.
    if (data.size() <= chunkSize) {
        const PlacedRow row = rows_.Add(data.size());
        PutBytes(row.bytes, 0, data);
        return Field(data.size(), kSingleRow, row.pointer);
    }
    // Place every part first so that each row can name the next one.
    std::vector<PlacedRow> chain;
    // In Jet4 a part holds 4076 bytes, so 10000 bytes become parts of 4076, 4076 and 1848, in rows
    // 4 bytes longer. The row spans are kept and filled only after the last Add.
    for (std::size_t offset = 0; offset < data.size(); offset += chunkSize) {
        chain.push_back(rows_.Add(4 + std::min(chunkSize, data.size() - offset)));
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        PutU32(chain[i].bytes, 0, i + 1 < chain.size() ? chain[i + 1].pointer : 0);
        PutBytes(chain[i].bytes, 4, data.subspan(i * chunkSize, chain[i].bytes.size() - 4));
    }
    return Field(data.size(), kChain, chain.front().pointer);
}

}  // namespace vexlor::mkmdb
