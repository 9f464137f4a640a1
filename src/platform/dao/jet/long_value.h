#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dao/engine/cell.h"
#include "platform/dao/jet/jet_file.h"
#include "platform/dao/jet/jet_text.h"

namespace dao::jet {

// Where a Memo or OLE field lies: its 12-byte header (length, flags, first long-value row) and, for a
// value kept inside the row, the field's place in its data page.
struct LongValueField {
    std::array<std::uint8_t, 12> header{};
    std::uint32_t page = 0;
    std::uint16_t offset = 0;
    std::uint16_t length = 0;
};

// The stored bytes of a long value, read whole: from the row itself (flag 0x80), from one long-value
// row (0x40), or from a chain of them (0x00) whose pieces must add up to the stated length exactly.
// Throws the file's damage error for anything else.
std::vector<std::uint8_t> ReadLongValue(const JetFile& file, const LongValueField& field);

// A Memo value (decoded to the engine's code page) or an OLE value (raw bytes), read when asked for.
class JetLongValue final : public LazyValue {
public:
    // decoder is null for an OLE value.
    JetLongValue(std::shared_ptr<const JetFile> file, std::shared_ptr<const JetTextDecoder> decoder,
                 const LongValueField& field);
    std::string Read() const override;

private:
    std::shared_ptr<const JetFile> m_file;
    std::shared_ptr<const JetTextDecoder> m_decoder;
    LongValueField m_field;
};

}  // namespace dao::jet
