#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace vexlor::scanner {

// Character classes of the script language. Only ASCII counts: bytes above 127 are neither
// letters nor digits, so a national character ends an identifier like any other sign.

namespace detail {

// Letters and the underscore start an identifier, digits only continue it.
enum class CharacterClass : std::uint8_t { Other, Blank, LineEnd, IdentifierStart, IdentifierOnly };

// One table lookup per character keeps the tests short, and tests of one character share it.
inline constexpr std::array<CharacterClass, 256> kCharacterClasses = [] {
    std::array<CharacterClass, 256> classes{};
    classes[' '] = CharacterClass::Blank;
    classes['\t'] = CharacterClass::Blank;
    classes['\r'] = CharacterClass::LineEnd;
    classes['\n'] = CharacterClass::LineEnd;
    for (char ch = 'A'; ch <= 'Z'; ++ch) {
        classes[static_cast<unsigned char>(ch)] = CharacterClass::IdentifierStart;
        classes[static_cast<unsigned char>(ch - 'A' + 'a')] = CharacterClass::IdentifierStart;
    }
    classes['_'] = CharacterClass::IdentifierStart;
    for (char ch = '0'; ch <= '9'; ++ch) {
        classes[static_cast<unsigned char>(ch)] = CharacterClass::IdentifierOnly;
    }
    return classes;
}();

inline constexpr CharacterClass ClassOf(char ch) {
    return kCharacterClasses[static_cast<unsigned char>(ch)];
}

}  // namespace detail

// CR or LF.
inline constexpr bool IsLineEndChar(char ch) {
    return detail::ClassOf(ch) == detail::CharacterClass::LineEnd;
}

// Space or tab.
inline constexpr bool IsBlank(char ch) {
    return detail::ClassOf(ch) == detail::CharacterClass::Blank;
}

inline constexpr bool IsIdentifierStart(char ch) {
    return detail::ClassOf(ch) == detail::CharacterClass::IdentifierStart;
}

inline constexpr bool IsIdentifierChar(char ch) {
    return detail::ClassOf(ch) >= detail::CharacterClass::IdentifierStart;
}

// Upper-cases a-z only; every other byte stays as it is.
inline constexpr char ToScriptUpper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Whether the word, upper-cased with ToScriptUpper, equals the given upper-case text.
inline constexpr bool EqualsUpperCased(std::string_view word, std::string_view upperText) {
    return std::ranges::equal(word, upperText, {}, ToScriptUpper);
}

}  // namespace vexlor::scanner
