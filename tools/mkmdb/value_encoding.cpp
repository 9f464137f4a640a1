/*
 * Converts single values into the bytes a column stores, refusing those the column cannot hold.
 * EncodeField checks a value against its column's type and limits, then hands it to the matching
 * encoder, while Reject turns a mismatch into a WriterError naming the table and column. The
 * encoders can also be called directly, but they do no such checks themselves.
 */
#include "tools/mkmdb/value_encoding.h"

#include <limits>

#include "tools/mkmdb/byte_order.h"
#include "tools/mkmdb/text_encoding.h"

namespace vexlor::mkmdb {

namespace {

// Being noreturn matters to EncodeField: its null checks rely on control not coming back, and its
// last statement is a Reject in place of a return.
[[noreturn]] void Reject(const std::string& table, const ColumnLayout& column, const std::string& why) {
    throw WriterError("table " + table + ", column " + column.name + ": " + why);
}

// Undoes the doubling that the layout applied to Text lengths outside Jet3: a stored length of 100
// bytes means 50 characters there.
std::size_t DeclaredCharacters(const JetFormat& format, const ColumnLayout& column) {
    return format.IsJet3() ? column.length : column.length / 2u;
}

}  // namespace

Bytes EncodeLong(std::int32_t value) {
    Bytes bytes(4, 0);
    PutU32(bytes, 0, static_cast<std::uint32_t>(value));
    return bytes;
}

Bytes EncodeInteger(std::int16_t value) {
    Bytes bytes(2, 0);
    PutU16(bytes, 0, static_cast<std::uint16_t>(value));
    return bytes;
}

Bytes EncodeDateTime(double oleDate) {
    Bytes bytes(8, 0);
    PutDouble(bytes, 0, oleDate);
    return bytes;
}

// A Memo of more than 1024 bytes of input is stored uncompressed even if its column allows
// compression; Text has no such limit.
Bytes EncodeTextValue(const JetFormat& format, const ColumnLayout& column, const std::string& windows1252) {
    return EncodeText(format, windows1252,
                      column.compressedText && (column.type == StoredType::Text || windows1252.size() <= 1024));
}

FieldBytes EncodeField(const JetFormat& format, const std::string& table, const ColumnLayout& column,
                       const Value& value) {
    // Null is accepted for every column type, including those that take no other value here.
    if (std::holds_alternative<std::monostate>(value)) {
        return std::nullopt;
    }
    switch (column.type) {
    case StoredType::Text:
    case StoredType::Memo: {
        const auto* text = std::get_if<std::string>(&value);
        if (text == nullptr) {
            Reject(table, column, "a number given for a text column");
        }
        // Windows-1252 uses one byte per character, so size() is the character count. Memo has a
        // declared length of 0 and must stay out of this check.
        if (column.type == StoredType::Text && text->size() > DeclaredCharacters(format, column)) {
            Reject(table, column,
                   "a text of " + std::to_string(text->size()) + " characters is longer than " +
                       std::to_string(DeclaredCharacters(format, column)));
        }
        return EncodeTextValue(format, column, *text);
    }
    case StoredType::Long:
    case StoredType::Integer: {
        const auto* number = std::get_if<std::int32_t>(&value);
        if (number == nullptr) {
            Reject(table, column, "a text given for a number column");
        }
        if (column.type == StoredType::Long) {
            return EncodeLong(*number);
        }
        // Checked before the narrowing cast, which would otherwise turn 40000 into -25536.
        if (*number < std::numeric_limits<std::int16_t>::min() || *number > std::numeric_limits<std::int16_t>::max()) {
            Reject(table, column, std::to_string(*number) + " is out of the range of an Integer");
        }
        return EncodeInteger(static_cast<std::int16_t>(*number));
    }
    case StoredType::DateTime:
    case StoredType::Binary:
    case StoredType::Ole:
        break;
    }
    Reject(table, column, "values of this type cannot be given");
}

}  // namespace vexlor::mkmdb
