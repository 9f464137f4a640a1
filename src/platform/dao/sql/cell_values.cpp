/*
 * Converts cells to text or whole numbers and builds the SQL layer's equality, hashing and sort
 * order on those conversions. Each public function settles Null first, so the optionals it
 * dereferences afterwards come from cells that hold a value. CellsEqual and CellHash take the same
 * CompareAs and must stay in step: cells that compare equal have to hash alike, or hashed lookups
 * would miss them. CompareCells takes no CompareAs and goes by what each cell holds.
 */
#include "platform/dao/sql/cell_values.h"

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/text/plain_text.h"

namespace vexlor::dao::sql {
namespace {

std::optional<std::int64_t> DirectNumber(const Cell& cell) {
    if (const auto* value = std::get_if<std::int32_t>(&cell)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int16_t>(&cell)) {
        return *value;
    }
    return std::nullopt;
}

// A status other than Valid raises the type mismatch, so no default such as 0 ever stands in for a
// bad text.
std::int64_t NumberOfText(const std::string& text) {
    const WholeNumber number = ParseWholeNumber(text);
    if (number.status != WholeNumber::Status::Valid) {
        throw errors::Raise(errors::kCriteriaTypeMismatch);
    }
    return number.value;
}

}  // namespace

std::optional<std::string> TextOfCell(const Cell& cell) {
    if (IsNull(cell)) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    if (const auto* lazy = std::get_if<LazyValue>(&cell)) {
        return lazy->Read();
    }
    // Null, text and lazy values have returned above, so what is left must be an integer that
    // DirectNumber knows; a further alternative in Cell would need its own branch before this
    // dereference.
    return std::to_string(*DirectNumber(cell));
}

std::optional<std::int64_t> NumberOfCell(const Cell& cell) {
    if (IsNull(cell)) {
        return std::nullopt;
    }
    if (const auto number = DirectNumber(cell)) {
        return number;
    }
    return NumberOfText(*TextOfCell(cell));
}

bool CellsEqual(const Cell& left, const Cell& right, CompareAs compareAs, const TextOrder& textOrder) {
    if (IsNull(left) || IsNull(right)) {
        return false;
    }
    // Both sides are widened to 64 bits, so a 16-bit 7, a 32-bit 7 and the text "7" are equal
    // here.
    if (compareAs == CompareAs::Number) {
        return *NumberOfCell(left) == *NumberOfCell(right);
    }
    // Two stored strings are compared in place; TextOfCell would copy both.
    const auto* leftText = std::get_if<std::string>(&left);
    const auto* rightText = std::get_if<std::string>(&right);
    if (leftText != nullptr && rightText != nullptr) {
        return textOrder.Equal(*leftText, *rightText);
    }
    return textOrder.Equal(*TextOfCell(left), *TextOfCell(right));
}

std::optional<std::uint64_t> CellHash(const Cell& cell, CompareAs compareAs, const TextOrder& textOrder) {
    if (IsNull(cell)) {
        return std::nullopt;
    }
    if (compareAs == CompareAs::Number) {
        // splitmix64's finalizer spreads neighbouring numbers apart.
        std::uint64_t value = static_cast<std::uint64_t>(*NumberOfCell(cell));
        // Each step can be undone modulo 2^64, so two different numbers get two different hashes.
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
        return value ^ (value >> 31);
    }
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return textOrder.Hash(*text);
    }
    return textOrder.Hash(*TextOfCell(cell));
}

int CompareCells(const Cell& left, const Cell& right, const TextOrder& textOrder) {
    const bool leftNull = IsNull(left);
    const bool rightNull = IsNull(right);
    if (leftNull || rightNull) {
        return leftNull == rightNull ? 0 : (leftNull ? -1 : 1);
    }
    const auto leftNumber = DirectNumber(left);
    const auto rightNumber = DirectNumber(right);
    if (leftNumber && rightNumber) {
        return *leftNumber == *rightNumber ? 0 : (*leftNumber < *rightNumber ? -1 : 1);
    }
    // Exactly one side is a number: 9 sorts before the text "10" without the text being parsed,
    // which keeps the order consistent in a column that mixes both.
    if (leftNumber || rightNumber) {
        return leftNumber ? -1 : 1;
    }
    const auto* leftText = std::get_if<std::string>(&left);
    const auto* rightText = std::get_if<std::string>(&right);
    if (leftText != nullptr && rightText != nullptr) {
        return textOrder.Compare(*leftText, *rightText);
    }
    return textOrder.Compare(*TextOfCell(left), *TextOfCell(right));
}

}  // namespace vexlor::dao::sql
