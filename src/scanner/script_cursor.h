#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "scanner/character_runs.h"
#include "scanner/script_characters.h"

namespace vexlor::scanner {

// A position in the source text of one script, read one character at a time. The four line-end
// forms CR LF, LF CR, CR and LF are folded into one line feed, the line number follows the
// position, and one character can be put back. The operations that pass a run of characters leave
// the cursor, mark included, as reading the run character by character and putting back the one
// that ends it would; so at the end of the text PutBack undoes the run's last character. The cursor
// views the text without owning it: copies share the characters, so copying never copies the script,
// and the text must outlive every cursor on it.
class ScriptCursor {
public:
    // Where a cursor stands, without its text: kept where a cursor is wanted again only now and then.
    struct Bookmark {
        std::int32_t position = 0;
        std::int32_t lineNumber = 1;
    };

    // A placeholder on the empty text, to be overwritten by assignment before it is read.
    ScriptCursor() = default;
    // Stands before the first character of the text, on line 1. Texts above 2^31-1 bytes are refused.
    explicit ScriptCursor(std::string_view text);
    // Stands where the bookmark was taken on the same text, with no read to undo.
    ScriptCursor(std::string_view text, Bookmark bookmark);
    // A temporary string would die before the cursor that views it.
    explicit ScriptCursor(std::string&& text) = delete;
    ScriptCursor(std::string&& text, Bookmark bookmark) = delete;

    [[nodiscard]] bool IsAtEnd() const noexcept;
    // The character in front of the cursor as stored (a CR or LF as it is), without reading it.
    // Peeking at the end throws.
    [[nodiscard]] char PeekChar() const;
    // Reads one character, or one whole line end returned as '\n'. Reading at the end throws.
    char GetNextChar();
    // Undoes the GetNextChar just made, line number included. Throws when nothing can be undone.
    void PutBack();
    // Passes over spaces and tabs; stops in front of anything else, a line end included.
    void SkipBlanks() noexcept;
    // Reads letters, digits and underscores; stops in front of the first other character.
    // The result views the script text.
    std::string_view ReadIdentifier() noexcept;
    // Reads up to the delimiter or a line end, whichever comes first, and stops in front of it.
    // The result views the script text.
    std::string_view ReadUntil(char delimiter) noexcept;
    // Passes over the rest of the current line and its line end.
    void SkipLine() noexcept;
    // Like SkipLine, returning the characters passed over without the line end; views the script text.
    std::string_view ReadRestOfLine() noexcept;

    [[nodiscard]] std::string_view GetText() const noexcept { return m_strText; }
    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_nPos; }
    // Where the most recent read began; -1 before the first one.
    [[nodiscard]] std::int32_t GetMark() const noexcept { return m_nMark; }
    [[nodiscard]] std::int32_t GetLineNumber() const noexcept { return m_nLine; }
    [[nodiscard]] Bookmark GetBookmark() const noexcept { return {m_nPos, m_nLine}; }

private:
    [[noreturn]] static void ThrowTextTooLong();
    [[noreturn]] static void ThrowBookmarkOutsideText();
    [[noreturn]] static void ThrowReadAtEnd();
    [[noreturn]] static void ThrowPutBackWithoutRead();
    [[nodiscard]] char CharAt(std::int32_t index) const noexcept;
    [[nodiscard]] std::int32_t GetLength() const noexcept;
    // After the CR or LF just read: takes its partner of a CR LF or LF CR pair too, and counts the line.
    void CompleteLineEnd(char first) noexcept;
    // Moves to the end of a run found by one of the character_runs.h searches. The mark ends where
    // reading the run character by character, and putting back the character that ended it, would leave it.
    std::string_view PassRun(std::size_t runEnd) noexcept;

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

inline ScriptCursor::ScriptCursor(std::string_view text, Bookmark bookmark) : ScriptCursor(text) {
    if (bookmark.position < 0 || bookmark.position > GetLength() || bookmark.lineNumber < 1) {
        ThrowBookmarkOutsideText();
    }
    m_nPos = bookmark.position;
    m_nLine = bookmark.lineNumber;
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

inline char ScriptCursor::PeekChar() const {
    if (IsAtEnd()) {
        ThrowReadAtEnd();
    }
    return CharAt(m_nPos);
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
    CompleteLineEnd(ch);
    return '\n';
}

inline void ScriptCursor::CompleteLineEnd(char first) noexcept {
    // The partner of CR is LF and that of LF is CR: they differ in the bits of CR ^ LF.
    const char partner = static_cast<char>(first ^ ('\r' ^ '\n'));
    if (!IsAtEnd() && CharAt(m_nPos) == partner) {
        ++m_nPos;
    }
    ++m_nLine;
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

inline std::string_view ScriptCursor::PassRun(std::size_t runEnd) noexcept {
    const std::int32_t start = m_nPos;
    m_nPos = static_cast<std::int32_t>(runEnd);
    if (m_nPos < GetLength()) {
        m_nMark = m_nPos;
    } else if (m_nPos > start) {
        m_nMark = m_nPos - 1;
    }
    return {m_strText.data() + start, static_cast<std::size_t>(m_nPos - start)};
}

inline void ScriptCursor::SkipBlanks() noexcept {
    PassRun(FindEndOfBlanks(m_strText, static_cast<std::size_t>(m_nPos)));
}

inline std::string_view ScriptCursor::ReadIdentifier() noexcept {
    return PassRun(FindEndOfIdentifier(m_strText, static_cast<std::size_t>(m_nPos)));
}

inline std::string_view ScriptCursor::ReadUntil(char delimiter) noexcept {
    return PassRun(FindDelimiterOrLineEnd(m_strText, static_cast<std::size_t>(m_nPos), delimiter));
}

inline std::string_view ScriptCursor::ReadRestOfLine() noexcept {
    const std::int32_t start = m_nPos;
    const auto lineEnd = static_cast<std::int32_t>(FindLineEnd(m_strText, static_cast<std::size_t>(m_nPos)));
    const std::string_view rest(m_strText.data() + start, static_cast<std::size_t>(lineEnd - start));
    if (lineEnd < GetLength()) {
        m_nMark = lineEnd;
        m_nPos = lineEnd + 1;
        CompleteLineEnd(CharAt(lineEnd));
    } else {
        PassRun(static_cast<std::size_t>(lineEnd));
    }
    return rest;
}

inline void ScriptCursor::SkipLine() noexcept {
    ReadRestOfLine();
}

}  // namespace vexlor::scanner
