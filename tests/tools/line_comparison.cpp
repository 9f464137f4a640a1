/*
 * Splits captured output into lines and compares two lists of lines as a gtest assertion.
 * SameLines collects its report in a failure result from the start and returns it only if a
 * difference was counted, otherwise a fresh success. For each differing pair it finds the first
 * unequal byte and lets Excerpt cut both lines around it.
 */
#include "line_comparison.h"

#include <algorithm>

namespace writer_test {

namespace {

constexpr std::size_t kShownDifferences = 5;
constexpr std::size_t kContext = 60;

std::string Excerpt(const std::string& line, std::size_t at) {
    // The subtraction is guarded because the type is unsigned. A difference at byte 200 shows
    // bytes 140 to 259.
    const std::size_t start = at > kContext ? at - kContext : 0;
    return (start > 0 ? "..." : "") + line.substr(start, 2 * kContext) +
           (start + 2 * kContext < line.size() ? "..." : "");
}

}  // namespace

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without another separator find returns npos, which min turns into the end of the text.
        // "a,,b," gives "a", "" and "b".
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

testing::AssertionResult SameLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    testing::AssertionResult result = testing::AssertionFailure();
    std::size_t differences = 0;
    if (actual.size() != expected.size()) {
        result << actual.size() << " lines instead of " << expected.size() << "\n";
        ++differences;
    }
    // A differing line count takes one of the five places, and only the common lines are compared.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()) && differences < kShownDifferences; ++i) {
        if (actual[i] != expected[i]) {
            const auto mismatch =
                std::mismatch(actual[i].begin(), actual[i].end(), expected[i].begin(), expected[i].end());
            const auto at = static_cast<std::size_t>(mismatch.first - actual[i].begin());
            result << "line " << i + 1 << " (" << actual[i].size() << " bytes, expected " << expected[i].size()
                   << ") differs at byte " << at << ":\n  actual:   " << Excerpt(actual[i], at)
                   << "\n  expected: " << Excerpt(expected[i], at) << "\n";
            ++differences;
        }
    }
    return differences == 0 ? testing::AssertionSuccess() : result;
}

}  // namespace writer_test
