#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/dao/core/cell.h"

namespace vexlor::dao {

enum VarType : unsigned short {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_BSTRT = 14,  // a string of single-byte characters
};

// A field or parameter value: empty, Null, a 16- or 32-bit integer, or a single-byte text.
class COleVariant {
public:
    COleVariant() = default;
    COleVariant(std::string text, VarType type);  // type VT_BSTRT or VT_BSTR
    explicit COleVariant(std::int32_t value);
    explicit COleVariant(std::int16_t value);
    static COleVariant Null();

    VarType vt() const { return m_type; }
    bool IsNull() const { return m_type == VT_NULL; }
    // To VT_BSTR/VT_BSTRT (text), VT_I4 or VT_I2; a Null (3162), a text that is no whole number (3421)
    // or a number out of range (3349) raises CDaoException.
    void ChangeType(VarType type);
    void Clear();

    const std::string& Text() const;  // valid for text types
    std::int32_t Long() const;        // valid for VT_I4 and VT_I2
    // Moves the text out (cheap for long memo values); valid for text types.
    std::string TakeText();

private:
    VarType m_type = VT_EMPTY;
    std::variant<std::monostate, std::int32_t, std::string> m_value;
};

// The value a query parameter takes from a variant; an empty variant leaves the parameter without one.
std::optional<dao::Cell> ParameterValue(const COleVariant& value);

}  // namespace vexlor::dao
