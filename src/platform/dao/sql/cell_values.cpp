#include "platform/dao/sql/cell_values.h"

#include <charconv>

#include "platform/dao/engine/engine_errors.h"
#include "platform/dao/text/text_order.h"

namespace dao::sql {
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

std::int64_t ParseNumber(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    std::int64_t value = 0;
    if (first != std::string::npos) {
        const char* end = text.data() + last + 1;
        const auto [stop, error] = std::from_chars(text.data() + first, end, value);
        if (error == std::errc{} && stop == end) {
            return value;
        }
    }
    throw errors::CriteriaTypeMismatch();
}

}  // namespace

std::optional<std::string> TextOfCell(const Cell& cell) {
    if (IsNull(cell)) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return *text;
    }
    if (const auto* lazy = std::get_if<LazyValuePtr>(&cell)) {
        return (*lazy)->Read();
    }
    return std::to_string(*DirectNumber(cell));
}

std::optional<std::int64_t> NumberOfCell(const Cell& cell) {
    if (IsNull(cell)) {
        return std::nullopt;
    }
    if (const auto number = DirectNumber(cell)) {
        return number;
    }
    return ParseNumber(*TextOfCell(cell));
}

bool CellsEqual(const Cell& left, const Cell& right, CompareAs compareAs, const CodePage& codePage) {
    if (IsNull(left) || IsNull(right)) {
        return false;
    }
    if (compareAs == CompareAs::Number) {
        return *NumberOfCell(left) == *NumberOfCell(right);
    }
    const auto* leftText = std::get_if<std::string>(&left);
    const auto* rightText = std::get_if<std::string>(&right);
    if (leftText != nullptr && rightText != nullptr) {
        return TextEquals(*leftText, *rightText, codePage);
    }
    return TextEquals(*TextOfCell(left), *TextOfCell(right), codePage);
}

std::optional<std::string> CellKey(const Cell& cell, CompareAs compareAs, const CodePage& codePage) {
    if (IsNull(cell)) {
        return std::nullopt;
    }
    if (compareAs == CompareAs::Number) {
        return "n" + std::to_string(*NumberOfCell(cell));
    }
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return "t" + FoldedText(*text, codePage);
    }
    return "t" + FoldedText(*TextOfCell(cell), codePage);
}

int CompareCells(const Cell& left, const Cell& right, const CodePage& codePage) {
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
    if (leftNumber || rightNumber) {
        return leftNumber ? -1 : 1;
    }
    const auto* leftText = std::get_if<std::string>(&left);
    const auto* rightText = std::get_if<std::string>(&right);
    if (leftText != nullptr && rightText != nullptr) {
        return CompareText(*leftText, *rightText, codePage);
    }
    return CompareText(*TextOfCell(left), *TextOfCell(right), codePage);
}

}  // namespace dao::sql
