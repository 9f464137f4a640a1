#include "platform/dao/jet/jet_text.h"

namespace dao::jet {

JetTextDecoder::JetTextDecoder(const JetHeader& header, std::shared_ptr<const CodePage> codePage)
    : m_version(header.version), m_codePage(std::move(codePage)) {
    if (m_version == JetVersion::Jet3) {
        m_oneByte = m_codePage->FromWindowsCodePage(header.codePage);
    } else {
        for (std::size_t byte = 0; byte < m_oneByte.size(); ++byte) {
            m_oneByte[byte] = m_codePage->FromUnicode(static_cast<char16_t>(byte));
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
        text.resize(stored.size() / 2);
        const char* const table = m_codePage->FromUnicodeTable();
        const std::uint8_t* in = stored.data();
        for (char& out : text) {
            out = table[in[0] | (in[1] << 8)];
            in += 2;
        }
        return;
    }
    text.reserve(stored.size() - 2);
    bool oneByte = true;
    std::size_t i = 2;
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
            break;
        }
    }
}

}  // namespace dao::jet
