#include "tools/mkmdb/text_encoding.h"

#include <array>

namespace vexlor::mkmdb {

namespace {

// Unicode for the bytes 0x80..0x9F, the only range where Windows-1252 differs from Latin-1.
constexpr std::array<char16_t, 32> kHighControls{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUcs2(Bytes& out, char16_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

Bytes Ucs2(const std::u16string& text) {
    Bytes out;
    out.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        AppendUcs2(out, unit);
    }
    return out;
}

bool IsOneByteCharacter(char16_t unit) {
    return unit != 0 && unit <= 0xFF;
}

// The FF FE form; empty when a character's low byte is 0x00, which the form cannot hold in two-byte mode
// (a 0x00 there would read as a mode switch), or when U+0000 occurs at all.
Bytes Compress(const std::u16string& text) {
    Bytes out{0xFF, 0xFE};
    bool oneByteMode = true;
    for (const char16_t unit : text) {
        if ((unit & 0xFF) == 0) {
            return {};
        }
        if (IsOneByteCharacter(unit) != oneByteMode) {
            out.push_back(0x00);
            oneByteMode = !oneByteMode;
        }
        if (oneByteMode) {
            out.push_back(static_cast<std::uint8_t>(unit));
        } else {
            AppendUcs2(out, unit);
        }
    }
    return out;
}

}  // namespace

std::u16string DecodeWindows1252(const std::string& bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t{byte});
    }
    return text;
}

Bytes EncodeText(const JetFormat& format, const std::string& windows1252, bool compress) {
    if (format.IsJet3()) {
        return Bytes(windows1252.begin(), windows1252.end());
    }
    const std::u16string text = DecodeWindows1252(windows1252);
    Bytes plain = Ucs2(text);
    if (compress) {
        Bytes compressed = Compress(text);
        if (!compressed.empty() && compressed.size() < plain.size()) {
            return compressed;
        }
    }
    return plain;
}

Bytes EncodeName(const JetFormat& format, const std::string& windows1252) {
    return EncodeText(format, windows1252, false);
}

}  // namespace vexlor::mkmdb
