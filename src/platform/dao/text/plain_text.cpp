/*
 * Compares texts without regard to ASCII case, takes the brackets out of names and reads whole
 * numbers from text, with results that depend on neither locale nor code page.
 */
#include "platform/dao/text/plain_text.h"

#include <algorithm>
#include <charconv>

namespace vexlor::dao {
namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool SameAsciiLetters(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
}

// An empty prefix matches any text.
bool StartsWithAsciiLetters(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameAsciiLetters(text.substr(0, prefix.size()), prefix);
}

std::string BareName(std::string_view name) {
    std::string bare;
    std::copy_if(name.begin(), name.end(), std::back_inserter(bare), [](char c) { return c != '[' && c != ']'; });
    return bare;
}

WholeNumber ParseWholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // std::from_chars takes a minus sign but no plus, so the plus goes first. A lone "+" leaves an
    // empty text, which stays NotANumber.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    WholeNumber number;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number.value);
    if (error == std::errc::result_out_of_range) {
        // std::from_chars leaves value untouched on overflow, so it is still 0 here.
        number.status = WholeNumber::Status::OutOfRange;
    } else if (error == std::errc{} && stop == text.data() + text.size()) {
        // Requiring the whole text to be used up keeps "12a" NotANumber, although value then holds
        // 12.
        number.status = WholeNumber::Status::Valid;
    }
    return number;
}

}  // namespace vexlor::dao
