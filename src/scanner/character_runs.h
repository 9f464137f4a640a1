#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scanner/script_characters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vexlor::scanner {

// Where a run of characters of one class ends, as pure functions of the text and a start index: each
// returns the index of the first character at or after `from` that is not in the run, or the length
// of the text. With SSE2 sixteen characters are classified at once; the last characters of the text,
// and machines without SSE2, go one by one.

inline std::size_t FindEndOfBlanks(std::string_view text, std::size_t from);
inline std::size_t FindEndOfIdentifier(std::string_view text, std::size_t from);
// The index of the next CR or LF.
inline std::size_t FindLineEnd(std::string_view text, std::size_t from);
// The index of the next delimiter, CR or LF.
inline std::size_t FindDelimiterOrLineEnd(std::string_view text, std::size_t from, char delimiter);

namespace detail {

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

// Bytes from first to last: shifted so that first becomes 0, they are those that a saturating
// subtraction of last - first turns into 0.
inline __m128i BytesInRange(__m128i block, char first, char last) {
    const __m128i shifted = _mm_sub_epi8(block, _mm_set1_epi8(first));
    const __m128i beyondLast = _mm_subs_epu8(shifted, _mm_set1_epi8(static_cast<char>(last - first)));
    return _mm_cmpeq_epi8(beyondLast, _mm_setzero_si128());
}

#endif

// A run class: which characters it holds and, for the characters of one step, the bits of those that
// end it (the first character in the lowest bit).
struct BlankRun {
    static bool Contains(char ch) { return IsBlank(ch); }
#if defined(__SSE2__)
    static constexpr std::size_t kStepSize = kBlockSize;
    static std::uint32_t StopBits(const char* step) {
        const __m128i block = LoadBlock(step);
        return ~BitsOf(_mm_or_si128(BytesEqual(block, ' '), BytesEqual(block, '\t'))) & 0xFFFF;
    }
#endif
};

struct IdentifierRun {
    static bool Contains(char ch) { return IsIdentifierChar(ch); }
#if defined(__SSE2__)
    static constexpr std::size_t kStepSize = kBlockSize;
    static std::uint32_t StopBits(const char* step) {
        const __m128i block = LoadBlock(step);
        // Setting bit 5 turns A-Z into a-z and no other byte into a letter.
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
    static std::uint32_t LineEndBits(const char* characters) {
        const __m128i block = LoadBlock(characters);
        return BitsOf(_mm_or_si128(BytesEqual(block, '\r'), BytesEqual(block, '\n')));
    }
    static std::uint32_t StopBits(const char* step) {
        return LineEndBits(step) | LineEndBits(step + kBlockSize) << 16;
    }
#endif
};

// Quoted texts are short and seldom searched: one block per step.
struct DelimitedRun {
    char delimiter;
    bool Contains(char ch) const { return ch != delimiter && !IsLineEndChar(ch); }
#if defined(__SSE2__)
    static constexpr std::size_t kStepSize = kBlockSize;
    std::uint32_t StopBits(const char* step) const {
        const __m128i block = LoadBlock(step);
        return BitsOf(
            _mm_or_si128(BytesEqual(block, delimiter), _mm_or_si128(BytesEqual(block, '\r'), BytesEqual(block, '\n'))));
    }
#endif
};

// Step by step while whole steps remain, then, near the end of the text, character by character.
template <typename Run>
inline std::size_t FindRunEnd(std::string_view text, std::size_t index, const Run& run = {}) {
#if defined(__SSE2__)
    static_assert(Run::kStepSize <= 32, "the stop bits of a step fit 32 bits");
    for (; text.size() - index >= Run::kStepSize; index += Run::kStepSize) {
        const std::uint32_t stops = run.StopBits(text.data() + index);
        if (stops != 0) {
            return index + static_cast<unsigned>(std::countr_zero(stops));
        }
    }
#endif
    while (index < text.size() && run.Contains(text[index])) {
        ++index;
    }
    return index;
}

}  // namespace detail

inline std::size_t FindEndOfBlanks(std::string_view text, std::size_t from) {
    return detail::FindRunEnd<detail::BlankRun>(text, from);
}

inline std::size_t FindEndOfIdentifier(std::string_view text, std::size_t from) {
    return detail::FindRunEnd<detail::IdentifierRun>(text, from);
}

inline std::size_t FindLineEnd(std::string_view text, std::size_t from) {
    return detail::FindRunEnd<detail::LineRun>(text, from);
}

inline std::size_t FindDelimiterOrLineEnd(std::string_view text, std::size_t from, char delimiter) {
    return detail::FindRunEnd(text, from, detail::DelimitedRun{delimiter});
}

}  // namespace vexlor::scanner
