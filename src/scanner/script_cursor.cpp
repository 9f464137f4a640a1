/*
 * Raises the cursor's failures out of line, so that the inline readers in the header carry only a
 * check and a call.
 */
#include "scanner/script_cursor.h"

#include <stdexcept>

namespace vexlor::scanner {

void ScriptCursor::ThrowTextTooLong() {
    throw std::length_error("script text too long for a cursor");
}

void ScriptCursor::ThrowBookmarkOutsideText() {
    throw std::out_of_range("script cursor bookmark outside its text");
}

void ScriptCursor::ThrowReadAtEnd() {
    throw std::out_of_range("script cursor read at the end of the text");
}

void ScriptCursor::ThrowPutBackWithoutRead() {
    // The other exceptions thrown here derive from logic_error, so a handler for it catches them
    // too.
    throw std::logic_error("script cursor put back without a read to undo");
}

}  // namespace vexlor::scanner
