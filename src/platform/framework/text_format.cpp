/*
 * Text helpers for formatting, placeholder replacement and ASCII case, which work byte by byte and
 * leave the locale out of letter case.
 */
#include "platform/framework/text_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace vexlor::framework {

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list sizing;
    // The measuring call uses up its argument list, so it gets a copy and the real one stays fresh
    // for the second call.
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        // The extra byte is for the terminating null, which lands on the string's own terminator.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

std::string AfxFormatString1(const std::string& pattern, const std::string& argument) {
    std::string text;
    text.reserve(pattern.size() + argument.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The inserted argument is not searched again, so a "%1" inside it stays. "%10" becomes
        // the argument followed by "0", and a lone '%' at the end is kept.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '1') {
            text += argument;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string ToUpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // Comparing sizes first keeps std::equal from reading past the end of right.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [&](char l, char r) { return upper(l) == upper(r); });
}

}  // namespace vexlor::framework
