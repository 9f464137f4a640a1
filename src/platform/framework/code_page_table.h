#pragma once

#include <array>
#include <optional>
#include <string>

namespace vexlor::framework {

// What the system knows of single-byte code pages, named as the CodePage setting names them
// ("WINDOWS-1252", "CP850", "ISO-8859-15", ...).

inline constexpr char16_t kNoUnicodeCharacter = 0xFFFF;

// The character of every byte (kNoUnicodeCharacter where the byte has none); none when the system
// does not know the code page or it is not a single-byte one (a byte that begins a longer sequence or
// switches a state: UTF-8, UTF-16, SHIFT_JIS).
std::optional<std::array<char16_t, 256>> CodePageCharacters(const std::string& name);

// The upper-case form of a character (the character itself when it has none).
char16_t UnicodeUpperCase(char16_t character);

}  // namespace vexlor::framework
