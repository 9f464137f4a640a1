#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dao/core/cell.h"
#include "platform/dao/jet/jet_file.h"
#include "platform/dao/jet/jet_text.h"

namespace vexlor::dao::jet {

// The Memo values (decoded to the engine's code page) or OLE values (raw bytes) of one file, read
// whole when asked for: from the row itself (flag 0x80), from one long-value row (0x40), or from a
// chain of them (0x00) whose pieces must add up to the stated length exactly.
//
// A locator packs what a value's 12-byte field says: bits 32-63 the first long-value row
// (page << 8 | row), bits 24-31 the flags, bits 0-23 the length. For a value kept in its row, bits
// 32-63 hold the data page instead and bits 0-23 the field's offset (bits 12-23) and length (0-11)
// there; the row is read again when the value is asked for.
class JetLongValues final : public LazySource {
public:
    // decoder is null for OLE values; table names the values' table in the damage errors.
    JetLongValues(std::shared_ptr<const JetFile> file, std::shared_ptr<const JetTextDecoder> decoder,
                  const std::string& table);

    // The locator of the field [offset, offset + length) of a data page; throws the file's damage
    // error when the field cannot hold a long value.
    std::uint64_t Locator(std::span<const std::uint8_t> page, std::uint32_t pageNumber, std::size_t offset,
                          std::size_t length) const;
    std::string Read(std::uint64_t locator) const override;
    // Only the decoding is deferred: the stored bytes are read at once.
    DeferredText ReadDeferred(std::uint64_t locator) const override;
    // The stored bytes, before any decoding.
    std::vector<std::uint8_t> ReadBytes(std::uint64_t locator) const;

private:
    std::vector<std::uint8_t> ReadInline(std::uint64_t locator) const;
    std::vector<std::uint8_t> ReadChain(std::uint32_t pointer, std::size_t length) const;

    std::shared_ptr<const JetFile> m_file;
    std::shared_ptr<const JetTextDecoder> m_decoder;
    std::string m_value;  // "a long value of table '...'"
};

}  // namespace vexlor::dao::jet
