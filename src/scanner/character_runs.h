#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scanner/script_characters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where a run of characters of one class ends, as pure functions of the text and a start index: each
// returns the index of the first character at or after `from` that is not in the run, or the length
// of the text. With SSE2 sixteen characters are classified at once; the last characters of the text,
// and machines without SSE2, go one by one.

inline std::size_t FindEndOfBlanks(std::string_view text, std::size_t from);
inline std::size_t FindEndOfIdentifier(std::string_view text, std::size_t from);
// The index of the next CR or LF.
inline std::size_t FindLineEnd(std::string_view text, std::size_t from);

namespace character_runs_detail {

#if defined(__SSE2__)

inline constexpr std::size_t kBlockSize = 16;

inline __m128i LoadBlock(const char* characters) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters));
}

// One bit per character of the block, the first character in the lowest bit.
inline std::uint32_t BitsOf(__m128i byteFlags) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(byteFlags));
}

inline __m128i BytesEqual(__m128i block, char ch) {
    return _mm_cmpeq_epi8(block, _mm_set1_epi8(ch));
}

// Bytes from first to last; bytes above 127 compare as negative and never fall in the range.
inline __m128i BytesInRange(__m128i block, char first, char last) {
    return _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(static_cast<char>(first - 1))),
                         _mm_cmplt_epi8(block, _mm_set1_epi8(static_cast<char>(last + 1))));
}

#endif

// A run class: which characters it holds and, for the characters of one step, the bits of those that
// end it (the first character in the lowest bit).
struct BlankRun {
    static bool Contains(char ch) { return IsBlank(ch); }
#if defined(__SSE2__)
    static constexpr std::size_t kStepSize = kBlockSize;
    static std::uint64_t StopBits(const char* step) {
        const __m128i block = LoadBlock(step);
        return ~BitsOf(_mm_or_si128(BytesEqual(block, ' '), BytesEqual(block, '\t'))) & 0xFFFF;
    }
#endif
};

struct IdentifierRun {
    static bool Contains(char ch) { return IsIdentifierChar(ch); }
#if defined(__SSE2__)
    static constexpr std::size_t kStepSize = kBlockSize;
    static std::uint64_t StopBits(const char* step) {
        const __m128i block = LoadBlock(step);
        const __m128i letters = BytesInRange(_mm_or_si128(block, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i digits = BytesInRange(block, '0', '9');
        return ~BitsOf(_mm_or_si128(_mm_or_si128(letters, digits), BytesEqual(block, '_'))) & 0xFFFF;
    }
#endif
};

// Most lines end within 32 characters of a statement's keyword: two blocks per step spare the loop a
// mispredicted exit.
struct LineRun {
    static bool Contains(char ch) { return !IsLineEndChar(ch); }
#if defined(__SSE2__)
    static constexpr std::size_t kStepSize = 2 * kBlockSize;
    static std::uint64_t LineEndBits(const char* characters) {
        const __m128i block = LoadBlock(characters);
        return BitsOf(_mm_or_si128(BytesEqual(block, '\r'), BytesEqual(block, '\n')));
    }
    static std::uint64_t StopBits(const char* step) {
        return LineEndBits(step) | LineEndBits(step + kBlockSize) << 16;
    }
#endif
};

// Step by step while whole steps remain, then, near the end of the text, character by character.
template <typename Run>
inline std::size_t FindRunEnd(std::string_view text, std::size_t index) {
#if defined(__SSE2__)
    for (; text.size() - index >= Run::kStepSize; index += Run::kStepSize) {
        const std::uint64_t stops = Run::StopBits(text.data() + index);
        if (stops != 0) {
            return index + static_cast<std::size_t>(std::countr_zero(stops));
        }
    }
#endif
    while (index < text.size() && Run::Contains(text[index])) {
        ++index;
    }
    return index;
}

}  // namespace character_runs_detail

inline std::size_t FindEndOfBlanks(std::string_view text, std::size_t from) {
    return character_runs_detail::FindRunEnd<character_runs_detail::BlankRun>(text, from);
}

inline std::size_t FindEndOfIdentifier(std::string_view text, std::size_t from) {
    return character_runs_detail::FindRunEnd<character_runs_detail::IdentifierRun>(text, from);
}

inline std::size_t FindLineEnd(std::string_view text, std::size_t from) {
    return character_runs_detail::FindRunEnd<character_runs_detail::LineRun>(text, from);
}
