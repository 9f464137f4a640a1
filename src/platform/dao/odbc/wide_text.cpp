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
    std::u16string converted;
    converted.reserve(text.size());
    for (const char byte : text) {
        converted += codePage.ToUnicode(static_cast<unsigned char>(byte));
    }
    return converted;
}

}  // namespace dao::odbc
