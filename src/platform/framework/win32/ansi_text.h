#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexlor::framework {

// The program keeps its texts and paths in the system's ANSI code page; Windows' own interfaces take
// UTF-16. These convert between the two.

// The UTF-16 form of an ANSI text (every ANSI byte has one).
std::wstring WideFromAnsi(std::string_view text);
// The ANSI form of a UTF-16 text; none when a character has no exact ANSI form (no best-fit
// substitutes: a path changed that way would name another file).
std::optional<std::string> AnsiFromWide(std::wstring_view text);
// The UTF-16 form of a UTF-8 text, and the UTF-8 form of a UTF-16 one (for messages that name a path as typed).
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// The ANSI form, with '?' for what it cannot represent (for messages).
std::string AnsiFromWideLossy(std::wstring_view text);
// A text that the ANSI code page may lack, for a message that goes to standard error: in the console's
// output code page where the program has a console (the console shows the bytes in it), in UTF-8 where
// standard error is a file or a pipe without a console, else in ANSI; '?' for what that code page lacks.
std::string ConsoleTextFromWide(std::wstring_view text);

}  // namespace vexlor::framework
