#pragma once

#include <string>
#include <string_view>

namespace vexlor::framework {

// printf-style formatting into a single-byte text.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces every "%1" of the pattern by the argument.
std::string AfxFormatString1(const std::string& pattern, const std::string& argument);

// a-z become A-Z; every other byte stays as it is.
std::string ToUpperAscii(std::string text);

// Whether the texts are equal when a-z and A-Z are taken for the same letters.
bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right);

}  // namespace vexlor::framework
