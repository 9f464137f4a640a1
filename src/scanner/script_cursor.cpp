#include "scanner/script_cursor.h"

#include <limits>
#include <stdexcept>

ScriptCursor::ScriptCursor(std::string_view text) : m_strText(text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("script text too long for a cursor");
    }
}

void ScriptCursor::ThrowReadAtEnd() {
    throw std::out_of_range("script cursor read at the end of the text");
}

void ScriptCursor::ThrowPutBackWithoutRead() {
    throw std::logic_error("script cursor put back without a read to undo");
}

std::int32_t ScriptCursor::FindLineEnd() const noexcept {
    const std::int32_t length = GetLength();
    std::int32_t index = m_nPos;
    // Both line-end characters are below 14, so one comparison clears most characters.
    while (index < length) {
        const char ch = CharAt(index);
        if (static_cast<unsigned char>(ch) <= '\r' && IsLineEndChar(ch)) {
            break;
        }
        ++index;
    }
    return index;
}

std::string_view ScriptCursor::ReadRestOfLine() noexcept {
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
