/*
 * Each function drives a ScriptCursor one character at a time until a stopping character or the
 * end of the text. The skipping of blanks and both readers put the stopping character back, so the
 * caller meets it next; skipping a line consumes its line end.
 */
#pragma once

#include <string>

#include "scanner/script_cursor.h"

// The cursor's passing operations and the character classes, written character by character from
// their definitions, as the yardstick for the block-wise implementations.

inline bool IsAsciiLetter(char ch) {
    // Explicit ranges keep the result independent of the locale, and bytes above 127 are never
    // letters.
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

inline bool IsAsciiIdentifierChar(char ch) {
    return IsAsciiLetter(ch) || (ch >= '0' && ch <= '9') || ch == '_';
}

inline void StepwiseSkipBlanks(vexlor::scanner::ScriptCursor& cursor) {
    while (!cursor.IsAtEnd()) {
        const char ch = cursor.GetNextChar();
        if (ch != ' ' && ch != '\t') {
            cursor.PutBack();
            return;
        }
    }
}

inline std::string StepwiseReadIdentifier(vexlor::scanner::ScriptCursor& cursor) {
    std::string result;
    while (!cursor.IsAtEnd()) {
        const char ch = cursor.GetNextChar();
        if (!IsAsciiIdentifierChar(ch)) {
            cursor.PutBack();
            break;
        }
        result += ch;
    }
    return result;
}

// A line end stops the reading as well, so a missing delimiter cannot carry it into the next line.
// Neither stopping character is part of the result, which is empty if one comes first.
inline std::string StepwiseReadUntil(vexlor::scanner::ScriptCursor& cursor, char delimiter) {
    std::string result;
    while (!cursor.IsAtEnd()) {
        const char ch = cursor.GetNextChar();
        if (ch == delimiter || ch == '\n') {
            cursor.PutBack();
            break;
        }
        result += ch;
    }
    return result;
}

inline void StepwiseSkipLine(vexlor::scanner::ScriptCursor& cursor) {
    while (!cursor.IsAtEnd()) {
        if (cursor.GetNextChar() == '\n') {
            return;
        }
    }
}
