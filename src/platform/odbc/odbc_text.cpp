#include "platform/odbc/odbc_text.h"

#include <utility>

namespace vexlor::odbc {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The character starting at position, and how many bytes it takes; a bad sequence is one byte of
// U+FFFD.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t character = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, character = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, character = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, character = lead & 0x07, smallest = 0x10000;
    } else {
        return {kReplacementCharacter, 1};
    }
    if (position + length > text.size()) {
        return {kReplacementCharacter, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[position + i]);
        if (!IsContinuation(byte)) {
            return {kReplacementCharacter, 1};
        }
        character = (character << 6) | (byte & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < smallest || character > 0x10FFFF || surrogate) {
        return {kReplacementCharacter, 1};
    }
    return {character, length};
}

// UTF-16 code units written into a single-byte code page through its table from Unicode (one byte
// for each of the 65,536 units); a surrogate pair becomes one '?'.
class SingleByteWriter {
public:
    SingleByteWriter(const char* fromUnicode, char* out) : m_table(fromUnicode), m_out(out) {}

    void Put(char16_t unit);
    // Writes a high surrogate still waiting for its pair; the end of what was written.
    char* Finish();

private:
    const char* m_table;
    char* m_out;
    char16_t m_high = 0;  // a high surrogate waiting for its pair, 0 for none
};

void SingleByteWriter::Put(char16_t unit) {
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (m_high != 0) {
        const char16_t high = m_high;
        m_high = 0;
        if (low) {
            *m_out++ = '?';
            return;
        }
        *m_out++ = m_table[high];
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        m_high = unit;
    } else {
        *m_out++ = m_table[unit];
    }
}

char* SingleByteWriter::Finish() {
    if (m_high != 0) {
        *m_out++ = m_table[m_high];
        m_high = 0;
    }
    return m_out;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const auto [character, length] = DecodeAt(text, position);
        position += length;
        if (character < 0x10000) {
            result.push_back(static_cast<char16_t>(character));
        } else {
            const char32_t offset = character - 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return result;
}

// A loop of its own rather than SingleByteWriter's, as texts are mostly outside the surrogates.
std::size_t SingleByteFromUtf16(std::u16string_view text, const char* fromUnicode, char* out) {
    char* next = out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if ((unit & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            *next++ = '?';
            ++i;
        } else {
            *next++ = fromUnicode[unit];
        }
    }
    return static_cast<std::size_t>(next - out);
}

std::size_t SingleByteFromUtf8(std::string_view utf8, const char* fromUnicode, char* out) {
    char* next = out;
    for (std::size_t position = 0; position < utf8.size();) {
        const auto [character, length] = DecodeAt(utf8, position);
        position += length;
        *next++ = character < 0x10000 ? fromUnicode[character] : '?';
    }
    return static_cast<std::size_t>(next - out);
}

// The driver's decoding: a lead byte it does not know is dropped, a lead byte whose continuation bytes
// are missing stands for itself (as Latin-1), and a four-byte sequence keeps only two bits of its lead
// (F4 8F BF BF is U+F3CF... as one unit, not U+10FFFF).
std::size_t SingleByteFromSqliteUtf8(std::string_view utf8, const char* fromUnicode, char* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t length = utf8.size();
    auto continues = [&](std::size_t at) { return at < length && (bytes[at] & 0xC0) == 0x80; };
    SingleByteWriter writer(fromUnicode, out);
    bool ended = false;  // a sequence that decodes to U+0000 ends the driver's UTF-16 text
    auto put = [&](char32_t unit) {
        ended = unit == 0;
        if (!ended) {
            writer.Put(static_cast<char16_t>(unit));
        }
    };
    std::size_t at = 0;
    while (at < length && !ended) {
        const unsigned char lead = bytes[at];
        if (lead >= 0x80 && (lead <= 0xC1 || lead >= 0xF5)) {
            at += 1;
        } else if (lead >= 0xC2 && lead < 0xE0 && continues(at + 1)) {
            put(((lead & 0x1FU) << 6) | (bytes[at + 1] & 0x3FU));
            at += 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && continues(at + 1) && continues(at + 2)) {
            put(((lead & 0x0FU) << 12) | ((bytes[at + 1] & 0x3FU) << 6) | (bytes[at + 2] & 0x3FU));
            at += 3;
        } else if (lead >= 0xF0 && continues(at + 1) && continues(at + 2) && continues(at + 3)) {
            char32_t character = ((lead & 0x03U) << 18) | ((bytes[at + 1] & 0x3FU) << 12) |
                                 ((bytes[at + 2] & 0x3FU) << 6) | (bytes[at + 3] & 0x3FU);
            if (character >= 0x10000) {
                character -= 0x10000;
                put(0xD800 | ((character >> 10) & 0x3FF));
                character = 0xDC00 | (character & 0x3FF);
            }
            put(character);
            at += 4;
        } else {
            // ASCII, or a lead byte without its continuation bytes: the byte stands for itself.
            put(lead);
            at += 1;
        }
    }
    return static_cast<std::size_t>(writer.Finish() - out);
}

}  // namespace vexlor::odbc
