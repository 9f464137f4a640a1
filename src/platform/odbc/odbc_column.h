#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vexlor::odbc {

// What a result column holds, from the SQL type and size the driver describes it with.
enum class OdbcColumnKind {
    Text,      // a character type of at most 255 characters
    LongText,  // a longer or unbounded character type
    Integer,   // SMALLINT or TINYINT, read as 16 bits
    Long,      // INTEGER, read as 32 bits
    Other,     // any other type, read as text
};

struct OdbcColumn {
    std::u16string name;
    OdbcColumnKind kind = OdbcColumnKind::Text;
};

// One value: Null, a 16-bit or 32-bit integer, or a text (UTF-16) for every other kind.
using OdbcValue = std::variant<std::monostate, std::int16_t, std::int32_t, std::u16string>;

}  // namespace vexlor::odbc
