#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace writer_test {

// Splits text at every separator; a separator at the very end does not start another part.
std::vector<std::string> SplitAt(const std::string& text, char separator);

// Compares two lists of lines and names the first few that differ, each shortened to the
// neighbourhood of its first differing byte (some lines are megabytes long).
testing::AssertionResult SameLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected);

}  // namespace writer_test
