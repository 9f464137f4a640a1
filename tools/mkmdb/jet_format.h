#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/mkmdb/jet_writer.h"

namespace vexlor::mkmdb {

using Bytes = std::vector<std::uint8_t>;

// The layout facts that differ between the Jet3 and Jet4 file formats.
struct JetFormat {
    JetVersion version;
    std::size_t pageSize;
    std::size_t headerEncryptedSize;   // bytes of page 0 from 0x18 that are RC4-encrypted
    std::size_t dataRowCountOffset;    // u16 row count of a data page; the row offsets follow it
    std::size_t usageMapBitmapSize;    // bitmap bytes of an inline (type 0) usage map
    std::size_t inlineLongValueLimit;  // Memo data up to this many bytes stays in the row
    std::size_t columnEntrySize;       // bytes per column in a table definition

    bool IsJet3() const { return version == JetVersion::Jet3; }
    // The largest row one data page can hold: everything but the header and one row offset.
    std::size_t MaxRowSize() const { return pageSize - dataRowCountOffset - 2 - 2; }
    // Data bytes of one row of a long-value chain (the row starts with the pointer to the next one).
    std::size_t LongValueChunkSize() const { return MaxRowSize() - 4; }
    // Pages covered by one usage-bitmap page (type 0x05), whose bitmap follows a 4-byte header.
    std::size_t PagesPerBitmapPage() const { return (pageSize - 4) * 8; }
    // Bitmap-page pointers in a type 1 usage map: as many as fit in the size of an inline map.
    std::size_t BitmapPagePointers() const { return (4 + usageMapBitmapSize) / 4; }
};

const JetFormat& FormatOf(JetVersion version);

}  // namespace vexlor::mkmdb
