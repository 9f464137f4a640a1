#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexlor::odbc {

// Conversions of the texts drivers hand out.

// UTF-8 as drivers without wide-text support deliver it, turned into UTF-16; a byte that starts no
// valid sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

// UTF-16 text in a single-byte code page through its table from Unicode (one byte for each of the
// 65,536 units), a surrogate pair as one '?'; out has room for text.size() bytes. The length written.
std::size_t SingleByteFromUtf16(std::u16string_view text, const char* fromUnicode, char* out);

// UTF-8 in the code page, the bytes SingleByteFromUtf16 gives of Utf16FromUtf8's text, without that
// text. out has room for utf8.size() bytes; the length written.
std::size_t SingleByteFromUtf8(std::string_view utf8, const char* fromUnicode, char* out);

// SQLite ODBC's UTF-8 (a text it hands out as SQL_C_CHAR) into the code page: each UTF-16 unit the
// driver itself makes of these bytes for SQL_C_WCHAR is converted as SingleByteFromUtf16 does, so both reads give
// the same bytes, a byte sequence that is not UTF-8 included. out has room for utf8.size() bytes; the
// length written.
std::size_t SingleByteFromSqliteUtf8(std::string_view utf8, const char* fromUnicode, char* out);

}  // namespace vexlor::odbc
