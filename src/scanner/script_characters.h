#pragma once

#include <array>
#include <cstdint>

// Character classes of the script language. Only ASCII counts: bytes above 127 are neither
// letters nor digits, so a national character ends an identifier like any other sign.

inline constexpr bool IsLineEndChar(char ch) {
    return ch == '\r' || ch == '\n';
}

inline constexpr bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

namespace script_characters_detail {

enum IdentifierClass : std::uint8_t { kIdentifierStart = 1, kIdentifierOnly = 2 };

// Letters and the underscore start an identifier, digits only continue it; one table lookup
// per character keeps these tests short.
inline constexpr std::array<std::uint8_t, 256> kIdentifierClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (char ch = 'A'; ch <= 'Z'; ++ch) {
        classes[static_cast<unsigned char>(ch)] = kIdentifierStart;
        classes[static_cast<unsigned char>(ch - 'A' + 'a')] = kIdentifierStart;
    }
    classes['_'] = kIdentifierStart;
    for (char ch = '0'; ch <= '9'; ++ch) {
        classes[static_cast<unsigned char>(ch)] = kIdentifierOnly;
    }
    return classes;
}();

}  // namespace script_characters_detail

inline constexpr bool IsIdentifierStart(char ch) {
    using namespace script_characters_detail;
    return kIdentifierClasses[static_cast<unsigned char>(ch)] == kIdentifierStart;
}

inline constexpr bool IsIdentifierChar(char ch) {
    return script_characters_detail::kIdentifierClasses[static_cast<unsigned char>(ch)] != 0;
}

// Upper-cases a-z only; every other byte stays as it is.
inline constexpr char ToScriptUpper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}
