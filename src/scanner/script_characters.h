#pragma once

// Character classes of the script language. Only ASCII counts: bytes above 127 are neither
// letters nor digits, so a national character ends an identifier like any other sign.

inline constexpr bool IsScriptLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

inline constexpr bool IsScriptDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

inline constexpr bool IsIdentifierStart(char ch) {
    return IsScriptLetter(ch) || ch == '_';
}

inline constexpr bool IsIdentifierChar(char ch) {
    return IsIdentifierStart(ch) || IsScriptDigit(ch);
}

inline constexpr bool IsLineEndChar(char ch) {
    return ch == '\r' || ch == '\n';
}

inline constexpr bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

// Upper-cases a-z only; every other byte stays as it is.
inline constexpr char ToScriptUpper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}
