/*
 * Passes texts to a target sink, either untouched or with each byte replaced by its UTF-8
 * sequence. The constructor fills a table of 256 sequences once, so WriteString only looks up and
 * appends. The target is held by reference and must outlive this object.
 */
#include "platform/framework/encoded_text_output.h"

#include <stdexcept>

#include "platform/framework/code_page_table.h"

namespace vexlor::framework {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// One 16-bit unit needs at most three bytes: U+20AC becomes E2 82 AC.
std::string Utf8Of(char16_t character) {
    std::string bytes;
    if (character < 0x80) {
        bytes += static_cast<char>(character);
    } else if (character < 0x800) {
        bytes += static_cast<char>(0xC0 | (character >> 6));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | (character >> 12));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    }
    return bytes;
}

}  // namespace

EncodedTextOutput::EncodedTextOutput(TextOutput& target, ReportEncoding encoding, const std::string& codePage)
    : m_target(target), m_convert(encoding == ReportEncoding::Utf8) {
    if (m_convert) {
        const auto characters = CodePageCharacters(codePage);
        if (!characters) {
            throw std::runtime_error("The code page '" + codePage + "' is not known to this system.");
        }
        for (std::size_t byte = 0; byte < m_utf8OfByte.size(); ++byte) {
            const char16_t character = (*characters)[byte];
            m_utf8OfByte[byte] =
                character == kNoUnicodeCharacter ? std::string(kReplacementCharacter) : Utf8Of(character);
        }
    }
}

void EncodedTextOutput::WriteString(std::string_view text) {
    if (!m_convert) {
        m_target.WriteString(text);
        return;
    }
    m_converted.clear();
    for (const char c : text) {
        // The cast matters where char is signed: byte 0xE9 would otherwise be a negative number
        // and index far outside the table.
        m_converted += m_utf8OfByte[static_cast<unsigned char>(c)];
    }
    m_target.WriteString(m_converted);
}

}  // namespace vexlor::framework
