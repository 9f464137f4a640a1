/*
 * Turns the bytes of a text into a Jet sort key, appended to the caller's string. The constructor
 * resolves each of the 256 byte values once to a pointer into the static code tables, so building
 * a key costs one array lookup per byte. AppendKey then takes the Jet3 or the Jet4 path by the
 * sort order. Both write the letter bytes straight into the key and collect the accent codes in a
 * buffer of the thread, because these may only follow the last letter.
 */
#include "platform/dao/text/sort_key.h"

#include <algorithm>
#include <cstdint>

namespace vexlor::dao {
namespace {

using index_codes::CodeKind;
using index_codes::IndexCode;

// Needs static storage: SortKeys keeps the addresses of the codes that the lookups below return,
// this one included.
constexpr IndexCode kIgnored{CodeKind::Ignored, 0, {}, 0};

// A byte the code page has no character for is read as the character of the same number, as Access
// reads such bytes.
char16_t CharacterOf(unsigned char byte, const CodePage& codePage) {
    const char16_t character = codePage.ToUnicode(byte);
    return character == u'\uFFFD' ? char16_t{byte} : character;
}

// The linear search is cheap enough, as it runs only while a SortKeys is constructed and not for
// each text.
const IndexCode& Jet3Code(char16_t character) {
    if (character <= 0xFF) {
        return index_codes::kJet3Latin1[character];
    }
    for (const index_codes::MappedCharacter& mapped : index_codes::kJet3Mapped) {
        if (mapped.character == character) {
            return index_codes::kJet3Latin1[mapped.latin1];
        }
    }
    return kIgnored;
}

const IndexCode& Jet4Code(char16_t character) {
    if (character <= 0xFF) {
        return index_codes::kJet4Latin1[character];
    }
    const auto& others = index_codes::kJet4Others;
    // The binary search relies on kJet4Others being in ascending order of character; an entry out
    // of order could be missed and its character ignored.
    const auto found = std::lower_bound(
        others.begin(), others.end(), character,
        [](const index_codes::CodedCharacter& coded, char16_t wanted) { return coded.character < wanted; });
    return found != others.end() && found->character == character ? found->code : kIgnored;
}

// Only the first length bytes count; a code of length 0 adds nothing.
void AppendBytes(const IndexCode& code, std::string& key) {
    key.append(reinterpret_cast<const char*>(code.bytes.data()), code.length);
}

// Jet3 keys end in 0x00, or in the accent codes: four-bit codes between 0 nibbles, with a 2 for each
// significant letter since the previous accented one.
constexpr unsigned char kJet3LetterPlaceholder = 0x2;

// Jet4 keys: the letters, 0x01, the accent codes (0x02 for a letter without one, trailing ones
// dropped), then for unprintable characters 01 01 01 and per character its place, 0x06 and its
// code; 0x00 ends the key.
constexpr unsigned char kJet4EndOfLetters = 0x01;
constexpr unsigned char kJet4LetterPlaceholder = 0x02;
constexpr unsigned char kJet4UnprintableMark = 0x06;
constexpr unsigned char kEndOfKey = 0x00;

}  // namespace

// The code page is read only here and no reference to it is kept. The pointers in m_codes lead to
// static tables, so copies of a SortKeys stay valid.
SortKeys::SortKeys(JetSortOrder order, const CodePage& codePage) : m_order(order) {
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t character = CharacterOf(static_cast<unsigned char>(byte), codePage);
        m_codes[static_cast<std::size_t>(byte)] =
            order == JetSortOrder::Jet3General ? &Jet3Code(character) : &Jet4Code(character);
    }
}

// Adds to whatever key already holds, so a caller that wants the key alone clears the string
// first.
void SortKeys::AppendKey(std::string_view text, std::string& key) const {
    if (m_order == JetSortOrder::Jet3General) {
        AppendJet3Key(text, key);
    } else {
        AppendJet4Key(text, key);
    }
}

void SortKeys::AppendJet3Key(std::string_view text, std::string& key) const {
    // One nibble per char until the packing at the end. The buffer keeps its capacity between
    // calls on the thread, so it must be cleared each time.
    thread_local std::string nibbles;
    nibbles.clear();
    std::size_t significantLetters = 0;
    for (const char byte : text) {
        const IndexCode& code = *m_codes[static_cast<unsigned char>(byte)];
        AppendBytes(code, key);
        if (code.kind == CodeKind::Significant) {
            ++significantLetters;
        } else if (code.kind == CodeKind::International) {
            if (nibbles.empty()) {
                nibbles.push_back(0);
            }
            // Two significant letters followed by an accented one with code E give the nibbles 0 2
            // 2 E, and with the closing 0 the bytes 02 2E 00. Significant letters after the last
            // accented one are never written.
            nibbles.append(significantLetters, static_cast<char>(kJet3LetterPlaceholder));
            significantLetters = 0;
            nibbles.push_back(static_cast<char>(code.extra));
        }
    }
    if (nibbles.empty()) {
        key.push_back(static_cast<char>(kEndOfKey));
        return;
    }
    nibbles.push_back(0);
    // Packs two nibbles to a byte, the first one high. An odd count is filled up with a 0, so the
    // last byte always has a low nibble of 0 and no separate end byte is added.
    for (std::size_t i = 0; i < nibbles.size(); i += 2) {
        const unsigned high = static_cast<unsigned char>(nibbles[i]);
        const unsigned low = i + 1 < nibbles.size() ? static_cast<unsigned char>(nibbles[i + 1]) : 0u;
        key.push_back(static_cast<char>((high << 4) | low));
    }
}

void SortKeys::AppendJet4Key(std::string_view text, std::string& key) const {
    thread_local std::string accents;
    thread_local std::string unprintables;
    accents.clear();
    unprintables.clear();
    bool accentsStarted = false;
    std::size_t accentedLetters = 0;  // letters the accent codes cover so far
    std::size_t modifierPrefix = 0;   // a modifier that came before any accent code
    std::size_t letters = 0;          // characters with bytes among the letters
    for (const char byte : text) {
        const IndexCode& code = *m_codes[static_cast<unsigned char>(byte)];
        // Taken before the count goes up: the number of letters in front of this character, not
        // including itself.
        const std::size_t position = letters;
        AppendBytes(code, key);
        letters += code.length > 0 ? 1 : 0;
        if (code.kind == CodeKind::International || code.kind == CodeKind::ExtraModifier) {
            accentsStarted = true;
            // Catches up on the plain letters since the last accent code, so that a code's place
            // tells its letter. With three plain letters before an accented one, the accents
            // become 02 02 02 and then its code.
            if (accentedLetters < position) {
                accents.append(position - accentedLetters, static_cast<char>(kJet4LetterPlaceholder));
                accentedLetters = position;
            }
            if (code.kind == CodeKind::International) {
                accents.push_back(static_cast<char>(code.extra));
                ++accentedLetters;
            } else if (!accents.empty()) {
                // After a plain letter the last entry is the placeholder just filled in, so the
                // modifier is added to 0x02; after an accented letter it is added to that letter's
                // code.
                accents.back() = static_cast<char>(static_cast<unsigned char>(accents.back()) + code.extra);
            } else {
                // A modifier at the very start has no letter to join and gets an entry of its own.
                // modifierPrefix remembers it, so that places counted from the accents do not
                // include it.
                accents.push_back(static_cast<char>(code.extra));
                modifierPrefix = 1;
            }
        } else if (code.kind == CodeKind::Unprintable) {
            const std::size_t place =
                accentsStarted ? accents.size() + (position - accentedLetters) - modifierPrefix : position;
            // The place goes high byte first, so that later places compare greater. With two
            // letters before a hyphen it is 7 + 4 * 2 = 0x0F, written as 80 0F, then 06 and the
            // hyphen's code.
            const auto mark = static_cast<std::uint16_t>((7 + 4 * place) | 0x8000);
            unprintables.push_back(static_cast<char>(mark >> 8));
            unprintables.push_back(static_cast<char>(mark & 0xFF));
            unprintables.push_back(static_cast<char>(kJet4UnprintableMark));
            unprintables.push_back(static_cast<char>(code.extra));
        }
    }
    key.push_back(static_cast<char>(kJet4EndOfLetters));
    // Placeholders are only filled in up to an accented character or modifier, so this loop meets
    // codes no greater than a placeholder at the end. If all go, nothing stands between the 0x01
    // and what follows.
    while (!accents.empty() && static_cast<unsigned char>(accents.back()) <= kJet4LetterPlaceholder) {
        accents.pop_back();
    }
    key += accents;
    if (!unprintables.empty()) {
        // These follow the 0x01 already written, so a text with one unprintable character and no
        // letters gives 01 01 01 01 80 07 06, its code and 00.
        key.append(3, static_cast<char>(kJet4EndOfLetters));
        key += unprintables;
    }
    key.push_back(static_cast<char>(kEndOfKey));
}

}  // namespace vexlor::dao
