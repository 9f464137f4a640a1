#pragma once

#include <string>

// printf-style formatting into a single-byte text.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces every "%1" of the pattern by the argument.
std::string AfxFormatString1(const std::string& pattern, const std::string& argument);

// a-z become A-Z; every other byte stays as it is.
std::string ToUpperAscii(std::string text);
