#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dao/text/code_page.h"

namespace dao {

// Jet compares texts without regard to case. The engine's rule, in the single-byte code page
// (Windows-1252 by default):
// - equality: two texts are equal when they have the same length and every byte folds to the same
//   upper-case byte ("main window" equals "Main Window"; accents count: "e" differs from "é");
// - order: folded bytes compared as unsigned values from the first byte on, a text that is a prefix
//   of the other first; texts equal that way are ordered by their unfolded bytes (so "ABC" before
//   "abc"), and rows whose texts are identical keep the order in which they were read (stable sort).
// Nulls sort before every text.
int CompareText(std::string_view left, std::string_view right, const CodePage& codePage);
bool TextEquals(std::string_view left, std::string_view right, const CodePage& codePage);
// The folded form of a text: equal texts have equal keys (for hashing).
std::string FoldedText(std::string_view text, const CodePage& codePage);

}  // namespace dao
