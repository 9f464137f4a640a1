#pragma once

#include <array>
#include <cstdint>

// Character classes of the script language. Only ASCII counts: bytes above 127 are neither
// letters nor digits, so a national character ends an identifier like any other sign.

namespace script_characters_detail {

enum ClassBit : std::uint8_t { kLetter = 1, kDigit = 2, kUnderscore = 4, kBlank = 8, kLineEnd = 16 };

// One table lookup per character keeps the scanner's inner loops short.
inline constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int ch = 'A'; ch <= 'Z'; ++ch) {
        classes[static_cast<std::size_t>(ch)] = kLetter;
        classes[static_cast<std::size_t>(ch - 'A' + 'a')] = kLetter;
    }
    for (int ch = '0'; ch <= '9'; ++ch) {
        classes[static_cast<std::size_t>(ch)] = kDigit;
    }
    classes['_'] = kUnderscore;
    classes[' '] = kBlank;
    classes['\t'] = kBlank;
    classes['\r'] = kLineEnd;
    classes['\n'] = kLineEnd;
    return classes;
}();

inline constexpr bool HasClass(char ch, std::uint8_t classBits) {
    return (kClasses[static_cast<unsigned char>(ch)] & classBits) != 0;
}

} // namespace script_characters_detail

inline constexpr bool IsIdentifierStart(char ch) {
    using namespace script_characters_detail;
    return HasClass(ch, kLetter | kUnderscore);
}

inline constexpr bool IsIdentifierChar(char ch) {
    using namespace script_characters_detail;
    return HasClass(ch, kLetter | kUnderscore | kDigit);
}

inline constexpr bool IsLineEndChar(char ch) {
    return script_characters_detail::HasClass(ch, script_characters_detail::kLineEnd);
}

inline constexpr bool IsBlank(char ch) {
    return script_characters_detail::HasClass(ch, script_characters_detail::kBlank);
}

// Upper-cases a-z only; every other byte stays as it is.
inline constexpr char ToScriptUpper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}
