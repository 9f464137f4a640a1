#pragma once

#include <string>

namespace vexlor::desktop {

// A program text as the toolkit shows it: UTF-8 with "\n" line ends. The program's texts are
// single-byte in its code page, but paths and arguments from the system arrive as UTF-8: a text that
// is valid UTF-8 stays as it is, any other is read in the code page, or as Latin-1 when the code page
// cannot read it.
std::string ToToolkitText(const std::string& text, const std::string& codePage);

}  // namespace vexlor::desktop
