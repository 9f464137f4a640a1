#pragma once

#include <array>
#include <cstdint>

// What each character adds to a text's key in Jet's General sort order, as Access writes text keys
// into an index: the tables of Jet3 (Access 97) and of Jet4 (Access 2000 to 2003).
namespace vexlor::dao::index_codes {

enum class CodeKind : std::uint8_t {
    Simple,         // its bytes, nothing more
    International,  // its bytes (those of its base letter) and an accent code after the letters
    Significant,    // Jet3: a letter that accented letters share; its bytes, and a place among the accent codes
    Unprintable,    // Jet4: no bytes among the letters; its code after everything else (hyphen, apostrophe)
    ExtraModifier,  // Jet4: a combining mark, added to the accent code of the character before it
    Ignored,        // nothing at all
};

struct IndexCode {
    CodeKind kind;
    std::uint8_t length;                // of bytes
    std::array<std::uint8_t, 4> bytes;  // among the letters
    std::uint8_t extra;                 // the accent code, the unprintable code or the modifier
};

struct MappedCharacter {
    char16_t character;
    std::uint8_t latin1;  // the character of kJet3Latin1 whose code it takes
};

struct CodedCharacter {
    char16_t character;
    IndexCode code;
};

// Jet3: U+0000 to U+00FF; the few characters above that Access 97 knows take the code of a character
// below; all others are ignored.
extern const std::array<IndexCode, 256> kJet3Latin1;
extern const std::array<MappedCharacter, 27> kJet3Mapped;
// Jet4: U+0000 to U+00FF, and the characters above that single-byte code pages hold, by character.
extern const std::array<IndexCode, 256> kJet4Latin1;
extern const std::array<CodedCharacter, 707> kJet4Others;

}  // namespace vexlor::dao::index_codes
