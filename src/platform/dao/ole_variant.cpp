/*
 * Holds a value that is empty, Null, text or a whole number, converts it between these types, and
 * hands it to the engine as a query parameter. Both integer types are stored as a 32-bit number,
 * with the type tag telling them apart, so tag and stored value must change together. Engine
 * errors raised here leave as DAO exceptions.
 */
#include "platform/dao/ole_variant.h"

#include <limits>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/dao_boundary.h"
#include "platform/dao/text/plain_text.h"

namespace vexlor::dao {

namespace {

bool IsTextType(VarType type) {
    return type == VT_BSTR || type == VT_BSTRT;
}

[[noreturn]] void Fail(const dao::EngineError& error) {
    throw dao::ToDaoException(error, dao::kFieldSource);
}

// Tells digits that are too large (overflow) from text that is no whole number (conversion error).
std::int64_t WholeNumberOf(const std::string& text) {
    const dao::WholeNumber number = dao::ParseWholeNumber(text);
    if (number.status == dao::WholeNumber::Status::OutOfRange) {
        Fail(dao::errors::Raise(dao::errors::kNumericFieldOverflow));
    }
    if (number.status != dao::WholeNumber::Status::Valid) {
        Fail(dao::errors::Raise(dao::errors::kConversionError));
    }
    return number.value;
}

}  // namespace

COleVariant::COleVariant(std::string text, VarType type) : m_type(type), m_value(std::move(text)) {
    if (!IsTextType(type)) {
        Fail(dao::errors::Raise(dao::errors::kInvalidArgument));
    }
}

COleVariant::COleVariant(std::int32_t value) : m_type(VT_I4), m_value(value) {
}

// Widened on storing, because Long and ChangeType read a 32-bit number for VT_I2 too.
COleVariant::COleVariant(std::int16_t value) : m_type(VT_I2), m_value(std::int32_t{value}) {
}

COleVariant COleVariant::Null() {
    COleVariant value;
    value.m_type = VT_NULL;
    return value;
}

void COleVariant::ChangeType(VarType type) {
    // Comes before the Null check, so changing Null to VT_NULL is allowed while any other target
    // fails.
    if (type == m_type) {
        return;
    }
    if (m_type == VT_NULL) {
        Fail(dao::errors::Raise(dao::errors::kInvalidUseOfNull));
    }
    if (IsTextType(type)) {
        // Between the two text types just the tag changes; an empty value becomes "" and a number
        // its decimal digits.
        if (!IsTextType(m_type)) {
            m_value = m_type == VT_EMPTY ? std::string() : std::to_string(std::get<std::int32_t>(m_value));
        }
        m_type = type;
        return;
    }
    if (type != VT_I4 && type != VT_I2) {
        Fail(dao::errors::Raise(dao::errors::kConversionError));
    }
    // Stays 0 for an empty value, which thus converts to the number 0.
    std::int64_t number = 0;
    if (IsTextType(m_type)) {
        number = WholeNumberOf(std::get<std::string>(m_value));
    } else if (m_type != VT_EMPTY) {
        number = std::get<std::int32_t>(m_value);
    }
    // The 64-bit number is checked against the target's range: 40000 fits VT_I4 but overflows
    // VT_I2, whose highest is 32767.
    const std::int64_t lowest = type == VT_I4 ? std::numeric_limits<std::int32_t>::min() : -32768;
    const std::int64_t highest = type == VT_I4 ? std::numeric_limits<std::int32_t>::max() : 32767;
    if (number < lowest || number > highest) {
        Fail(dao::errors::Raise(dao::errors::kNumericFieldOverflow));
    }
    // Assigned after every check, so a failed conversion to a number leaves the old value and type
    // in place.
    m_value = static_cast<std::int32_t>(number);
    m_type = type;
}

void COleVariant::Clear() {
    m_type = VT_EMPTY;
    m_value = std::monostate{};
}

const std::string& COleVariant::Text() const {
    if (!IsTextType(m_type)) {
        Fail(m_type == VT_NULL ? dao::errors::Raise(dao::errors::kInvalidUseOfNull)
                               : dao::errors::Raise(dao::errors::kConversionError));
    }
    return std::get<std::string>(m_value);
}

std::int32_t COleVariant::Long() const {
    if (m_type != VT_I4 && m_type != VT_I2) {
        Fail(m_type == VT_NULL ? dao::errors::Raise(dao::errors::kInvalidUseOfNull)
                               : dao::errors::Raise(dao::errors::kConversionError));
    }
    return std::get<std::int32_t>(m_value);
}

// Moves the text out without a copy; the type stays text but the content left behind is
// unspecified, so set or clear the value before reading it again.
std::string COleVariant::TakeText() {
    if (!IsTextType(m_type)) {
        Fail(m_type == VT_NULL ? dao::errors::Raise(dao::errors::kInvalidUseOfNull)
                               : dao::errors::Raise(dao::errors::kConversionError));
    }
    return std::move(std::get<std::string>(m_value));
}

// An empty variant means no value was given (nullopt), whereas Null is a value of its own, passed
// as an empty cell.
std::optional<dao::Cell> ParameterValue(const COleVariant& value) {
    switch (value.vt()) {
    case VT_EMPTY:
        return std::nullopt;
    case VT_NULL:
        return dao::Cell(std::monostate{});
    // The cast loses nothing, since a VT_I2 value was range-checked or built from 16 bits; it
    // keeps the cell a 16-bit one.
    case VT_I2:
        return dao::Cell(static_cast<std::int16_t>(value.Long()));
    case VT_I4:
        return dao::Cell(value.Long());
    default:
        return dao::Cell(value.Text());
    }
}

}  // namespace vexlor::dao
