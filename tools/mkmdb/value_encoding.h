#pragma once

#include <cstdint>
#include <string>

#include "tools/mkmdb/row_encoder.h"

namespace vexlor::mkmdb {

// Stored forms of single values, as the row encoder takes them.
Bytes EncodeLong(std::int32_t value);
Bytes EncodeInteger(std::int16_t value);
Bytes EncodeDateTime(double oleDate);
// A Text or Memo value (for Memo the bare data; where it goes is decided when the row is written).
Bytes EncodeTextValue(const JetFormat& format, const ColumnLayout& column, const std::string& windows1252);

// A value of the public description for its column; throws WriterError when it does not suit the
// column (a number for a text, a text longer than the column, an Integer out of range).
FieldBytes EncodeField(const JetFormat& format, const std::string& table, const ColumnLayout& column,
                       const Value& value);

}  // namespace vexlor::mkmdb
