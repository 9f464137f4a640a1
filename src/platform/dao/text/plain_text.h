#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small text helpers shared by the SQL layer, the values and the file layer.
namespace vexlor::dao {

// Equality of texts whose letters are ASCII (keywords, connect-text prefixes, file names).
bool SameAsciiLetters(std::string_view left, std::string_view right);
bool StartsWithAsciiLetters(std::string_view text, std::string_view prefix);

// A name as written without its brackets: "[ZV_SCRIPT].[ZV_NAME]" gives "ZV_SCRIPT.ZV_NAME".
std::string BareName(std::string_view name);

// A whole number with optional blanks around it and an optional sign, as Jet converts texts.
struct WholeNumber {
    enum class Status { Valid, NotANumber, OutOfRange };
    Status status = Status::NotANumber;
    std::int64_t value = 0;
};
WholeNumber ParseWholeNumber(std::string_view text);

}  // namespace vexlor::dao
