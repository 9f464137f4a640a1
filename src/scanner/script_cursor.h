#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "scanner/script_characters.h"

// A position in the source text of one script, read one character at a time. The four line-end
// forms CR LF, LF CR, CR and LF are folded into one line feed, the line number follows the
// position, and one character can be put back. The cursor views the text without owning it:
// copies share the characters, so copying never copies the script, and the text must outlive
// every cursor on it.
class ScriptCursor {
public:
    // A placeholder on the empty text, to be overwritten by assignment before it is read.
    ScriptCursor() = default;
    // Stands before the first character of the text, on line 1. Texts above 2^31-1 bytes are refused.
    explicit ScriptCursor(std::string_view text);
    // A temporary string would die before the cursor that views it.
    explicit ScriptCursor(std::string&& text) = delete;

    [[nodiscard]] bool IsAtEnd() const noexcept;
    // Reads one character, or one whole line end returned as '\n'. Reading at the end throws.
    char GetNextChar();
    // Undoes the GetNextChar just made, line number included. Throws when nothing can be undone.
    void PutBack();
    // Passes over spaces and tabs; stops in front of anything else, a line end included.
    void SkipBlanks() noexcept;
    // Reads letters, digits and underscores; stops in front of the first other character.
    // The result views the script text.
    std::string_view ReadIdentifier() noexcept;
    // Passes over the rest of the current line and its line end.
    void SkipLine() noexcept;
    // Like SkipLine, returning the characters passed over without the line end; views the script text.
    std::string_view ReadRestOfLine() noexcept;

    [[nodiscard]] std::string_view GetText() const noexcept { return m_strText; }
    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_nPos; }
    // Where the most recent read began; -1 before the first one.
    [[nodiscard]] std::int32_t GetMark() const noexcept { return m_nMark; }
    [[nodiscard]] std::int32_t GetLineNumber() const noexcept { return m_nLine; }

private:
    [[noreturn]] static void ThrowTextTooLong();
    [[noreturn]] static void ThrowReadAtEnd();
    [[noreturn]] static void ThrowPutBackWithoutRead();
    [[nodiscard]] char CharAt(std::int32_t index) const noexcept;
    [[nodiscard]] std::int32_t GetLength() const noexcept;
    [[nodiscard]] std::int32_t FindLineEnd() const noexcept;
    // Moves over characters that satisfy the test and leaves the mark where the step-by-step
    // read-and-put-back would have left it.
    template <typename CharTest>
    std::string_view PassWhile(CharTest test) noexcept;

    std::string_view m_strText;
    std::int32_t m_nPos = 0;
    std::int32_t m_nMark = -1;
    std::int32_t m_nLine = 1;
};

inline ScriptCursor::ScriptCursor(std::string_view text) : m_strText(text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        ThrowTextTooLong();
    }
}

inline char ScriptCursor::CharAt(std::int32_t index) const noexcept {
    return m_strText[static_cast<std::size_t>(index)];
}

inline std::int32_t ScriptCursor::GetLength() const noexcept {
    return static_cast<std::int32_t>(m_strText.size());
}

inline bool ScriptCursor::IsAtEnd() const noexcept {
    return m_nPos >= GetLength();
}

inline char ScriptCursor::GetNextChar() {
    if (IsAtEnd()) {
        ThrowReadAtEnd();
    }
    m_nMark = m_nPos;
    const char ch = CharAt(m_nPos++);
    if (!IsLineEndChar(ch)) {
        return ch;
    }
    const char partner = ch == '\r' ? '\n' : '\r';
    if (!IsAtEnd() && CharAt(m_nPos) == partner) {
        ++m_nPos;
    }
    ++m_nLine;
    return '\n';
}

inline void ScriptCursor::PutBack() {
    if (m_nMark < 0 || m_nMark >= m_nPos) {
        ThrowPutBackWithoutRead();
    }
    m_nPos = m_nMark;
    if (IsLineEndChar(CharAt(m_nPos))) {
        --m_nLine;
    }
}

template <typename CharTest>
inline std::string_view ScriptCursor::PassWhile(CharTest test) noexcept {
    const std::int32_t start = m_nPos;
    const std::int32_t length = GetLength();
    while (m_nPos < length && test(CharAt(m_nPos))) {
        ++m_nPos;
    }
    // A stop in front of a character read it and put it back; a stop at the end read the last one.
    if (m_nPos < length) {
        m_nMark = m_nPos;
    } else if (m_nPos > start) {
        m_nMark = m_nPos - 1;
    }
    return m_strText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(m_nPos - start));
}

inline void ScriptCursor::SkipBlanks() noexcept {
    PassWhile(IsBlank);
}

inline std::string_view ScriptCursor::ReadIdentifier() noexcept {
    return PassWhile(IsIdentifierChar);
}

inline std::int32_t ScriptCursor::FindLineEnd() const noexcept {
    const std::size_t length = m_strText.size();
    std::size_t index = static_cast<std::size_t>(m_nPos);
    if constexpr (std::endian::native == std::endian::little) {
        // Eight characters per step: a byte of the word is zero where it matched CR or LF, and the
        // lowest flagged byte is always a true match.
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        for (; length - index >= sizeof(std::uint64_t); index += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, m_strText.data() + index, sizeof word);
            const std::uint64_t crZeros = word ^ (kOnes * '\r');
            const std::uint64_t lfZeros = word ^ (kOnes * '\n');
            const std::uint64_t matches =
                (((crZeros - kOnes) & ~crZeros) | ((lfZeros - kOnes) & ~lfZeros)) & kHighBits;
            if (matches != 0) {
                return static_cast<std::int32_t>(index + static_cast<std::size_t>(std::countr_zero(matches)) / 8);
            }
        }
    }
    while (index < length && !IsLineEndChar(m_strText[index])) {
        ++index;
    }
    return static_cast<std::int32_t>(index);
}

inline std::string_view ScriptCursor::ReadRestOfLine() noexcept {
    const std::int32_t start = m_nPos;
    const std::int32_t lineEnd = FindLineEnd();
    const std::string_view rest =
        m_strText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(lineEnd - start));
    if (lineEnd < GetLength()) {
        m_nPos = lineEnd;
        GetNextChar();
    } else {
        if (lineEnd > start) {
            m_nMark = lineEnd - 1;
        }
        m_nPos = lineEnd;
    }
    return rest;
}

inline void ScriptCursor::SkipLine() noexcept {
    ReadRestOfLine();
}
