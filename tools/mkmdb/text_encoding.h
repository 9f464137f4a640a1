#pragma once

#include <string>

#include "tools/mkmdb/jet_format.h"

namespace vexlor::mkmdb {

// Windows-1252 bytes as UTF-16 code units; the five bytes 1252 leaves undefined map to the code
// point of the same number, as Windows converts them.
std::u16string DecodeWindows1252(const std::string& bytes);

// A text as a column stores it: Jet3 keeps the code-page bytes; Jet4 stores UCS-2LE, or, when
// compress is set and it makes the text shorter, the FF FE form in which a 0x00 byte switches between
// one-byte characters (U+0001..U+00FF) and two-byte characters.
Bytes EncodeText(const JetFormat& format, const std::string& windows1252, bool compress);

// A table or column name in a table definition: code-page bytes (Jet3) or UCS-2LE (Jet4).
Bytes EncodeName(const JetFormat& format, const std::string& windows1252);

}  // namespace vexlor::mkmdb
