/*
 * Converts stored text to single bytes through lookup tables. The constructor prepares the tables
 * for the file's version, and Decode then either maps byte by byte or hands over to DecodeUnicode,
 * which handles plain and compressed text. Decoding changes no member, so one decoder can serve
 * many values.
 */
#include "platform/dao/jet/jet_text.h"

#include <cstring>

namespace vexlor::dao::jet {
namespace {

// The high bytes of four UCS-2LE code units, and bit 7 of their low bytes: all clear for ASCII.
constexpr std::uint64_t kNonAsciiBits = 0xFF80FF80FF80FF80ull;
constexpr std::size_t kUnitsPerStep = 8;

// The low bytes of eight UCS-2LE code units that are all ASCII, or false when one is not.
bool CopyAsciiUnits(const std::uint8_t* in, char* out) {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, in, sizeof first);
    std::memcpy(&second, in + sizeof first, sizeof second);
    // One test covers all eight units: 0x0041 passes, 0x00E9 fails by bit 7 of its low byte and
    // 0x0141 by its high byte. Nothing has been written to out when it fails.
    if (((first | second) & kNonAsciiBits) != 0) {
        return false;
    }
    for (std::size_t unit = 0; unit < kUnitsPerStep; ++unit) {
        out[unit] = static_cast<char>(in[2 * unit]);
    }
    return true;
}

}  // namespace

JetTextDecoder::JetTextDecoder(const JetHeader& header, std::shared_ptr<const CodePage> codePage)
    : m_version(header.version), m_codePage(std::move(codePage)) {
    if (m_version == JetVersion::Jet3) {
        m_oneByte = m_codePage->FromWindowsCodePage(header.codePage);
    } else {
        for (std::size_t byte = 0; byte < m_oneByte.size(); ++byte) {
            m_oneByte[byte] = m_codePage->FromUnicode(static_cast<char16_t>(byte));
        }
        const char* const table = m_codePage->FromUnicodeTable();
        // Copying low bytes unchanged is right only if the table maps all 128 ASCII characters to
        // themselves; one exception turns the shortcut off.
        m_asciiAsIs = true;
        for (unsigned character = 0; character < 0x80; ++character) {
            m_asciiAsIs = m_asciiAsIs && static_cast<unsigned char>(table[character]) == character;
        }
    }
}

std::string JetTextDecoder::Decode(std::span<const std::uint8_t> stored) const {
    std::string text;
    if (m_version == JetVersion::Jet3) {
        text.resize(stored.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            text[i] = m_oneByte[stored[i]];
        }
    } else {
        DecodeUnicode(stored, text);
    }
    return text;
}

void JetTextDecoder::DecodeUnicode(std::span<const std::uint8_t> stored, std::string& text) const {
    const bool compressed = stored.size() >= 2 && stored[0] == 0xFF && stored[1] == 0xFE;
    if (!compressed) {
        // An odd last byte is dropped: 5 bytes give 2 characters.
        text.resize(stored.size() / 2);
        const char* const table = m_codePage->FromUnicodeTable();
        const std::uint8_t* in = stored.data();
        // Runs of ASCII, the most of a script, are copied eight characters at a time.
        std::size_t at = 0;
        while (at < text.size()) {
            // When fewer than eight characters remain or one is not ASCII, a single character goes
            // through the table and the block is tried again one further on.
            if (m_asciiAsIs && at + kUnitsPerStep <= text.size() && CopyAsciiUnits(in, &text[at])) {
                at += kUnitsPerStep;
                in += 2 * kUnitsPerStep;
                continue;
            }
            text[at++] = table[in[0] | (in[1] << 8)];
            in += 2;
        }
        return;
    }
    // Enough for any input, as each character takes at least one byte after the two-byte marker.
    text.reserve(stored.size() - 2);
    bool oneByte = true;
    std::size_t i = 2;
    // For example, FF FE 41 00 3A 04 00 42 gives U+0041, switches to pairs, gives U+043A, switches
    // back and gives U+0042. The switch is looked for only where a character would start.
    while (i < stored.size()) {
        if (stored[i] == 0) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            text += m_oneByte[stored[i]];
            ++i;
        } else if (i + 1 < stored.size()) {
            text += m_codePage->FromUnicodeTable()[stored[i] | (stored[i + 1] << 8)];
            i += 2;
        } else {
            // A lone byte in pair mode is half a character and ends the text.
            break;
        }
    }
}

}  // namespace vexlor::dao::jet
