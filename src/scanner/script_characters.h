#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

// Character classes of the script language. Only ASCII counts: bytes above 127 are neither
// letters nor digits, so a national character ends an identifier like any other sign.

namespace script_characters_detail {

// Letters and the underscore start an identifier, digits only continue it.
enum CharacterClass : std::uint8_t { kOther, kBlank, kLineEnd, kIdentifierStart, kIdentifierOnly };

// One table lookup per character keeps the tests short, and tests of one character share it.
inline constexpr std::array<CharacterClass, 256> kCharacterClasses = [] {
    std::array<CharacterClass, 256> classes{};
    classes[' '] = kBlank;
    classes['\t'] = kBlank;
    classes['\r'] = kLineEnd;
    classes['\n'] = kLineEnd;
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

inline constexpr CharacterClass ClassOf(char ch) {
    return kCharacterClasses[static_cast<unsigned char>(ch)];
}

}  // namespace script_characters_detail

// CR or LF.
inline constexpr bool IsLineEndChar(char ch) {
    return script_characters_detail::ClassOf(ch) == script_characters_detail::kLineEnd;
}

// Space or tab.
inline constexpr bool IsBlank(char ch) {
    return script_characters_detail::ClassOf(ch) == script_characters_detail::kBlank;
}

inline constexpr bool IsIdentifierStart(char ch) {
    return script_characters_detail::ClassOf(ch) == script_characters_detail::kIdentifierStart;
}

inline constexpr bool IsIdentifierChar(char ch) {
    return script_characters_detail::ClassOf(ch) >= script_characters_detail::kIdentifierStart;
}

// Upper-cases a-z only; every other byte stays as it is.
inline constexpr char ToScriptUpper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Whether the word, upper-cased with ToScriptUpper, equals the given upper-case text.
inline constexpr bool EqualsUpperCased(std::string_view word, std::string_view upperText) {
    return std::ranges::equal(word, upperText, {}, ToScriptUpper);
}
