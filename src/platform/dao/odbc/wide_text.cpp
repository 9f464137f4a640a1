#include "platform/dao/odbc/wide_text.h"

#include <array>

namespace dao::odbc {
namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char16_t character) {
    return character >= 0xD800 && character <= 0xDBFF;
}

bool IsLowSurrogate(char16_t character) {
    return character >= 0xDC00 && character <= 0xDFFF;
}

// The character of each byte, found by running the code page's table from Unicode backwards: every
// byte with a character is the image of exactly that character, and '?' also stands for "none".
std::array<char16_t, 256> CharactersOfBytes(const CodePage& codePage) {
    std::array<char16_t, 256> characters{};
    characters.fill(kReplacementCharacter);
    for (char32_t character = 0; character <= 0xFFFF; ++character) {
        const auto byte = static_cast<unsigned char>(codePage.FromUnicode(static_cast<char16_t>(character)));
        if (byte != '?') {
            characters[byte] = static_cast<char16_t>(character);
        }
    }
    characters['?'] = u'?';
    return characters;
}

}  // namespace

std::string CodePageText(std::u16string_view text, const CodePage& codePage) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            converted += '?';
            ++i;
        } else {
            converted += codePage.FromUnicode(text[i]);
        }
    }
    return converted;
}

std::u16string WideText(std::string_view text, const CodePage& codePage) {
    const auto characters = CharactersOfBytes(codePage);
    std::u16string converted;
    converted.reserve(text.size());
    for (const char byte : text) {
        converted += characters[static_cast<unsigned char>(byte)];
    }
    return converted;
}

}  // namespace dao::odbc
