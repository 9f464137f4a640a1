#include "platform/dao/odbc/wide_text.h"

namespace dao::odbc {
namespace {

bool IsHighSurrogate(char16_t character) {
    return character >= 0xD800 && character <= 0xDBFF;
}

bool IsLowSurrogate(char16_t character) {
    return character >= 0xDC00 && character <= 0xDFFF;
}

}  // namespace

std::string CodePageText(std::u16string_view text, const CodePage& codePage) {
    std::string converted(text.size(), '\0');
    const char* const table = codePage.FromUnicodeTable();
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t character = text[i];
        if (IsHighSurrogate(character) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            converted[length++] = '?';
            ++i;
        } else {
            converted[length++] = table[character];
        }
    }
    converted.resize(length);
    return converted;
}

std::u16string WideText(std::string_view text, const CodePage& codePage) {
    std::u16string converted;
    converted.reserve(text.size());
    for (const char byte : text) {
        converted += codePage.ToUnicode(static_cast<unsigned char>(byte));
    }
    return converted;
}

}  // namespace dao::odbc
