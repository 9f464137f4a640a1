#pragma once

#include <string>
#include <string_view>

#include "platform/dao/text/code_page.h"

namespace vexlor::dao::odbc {

// A driver's text (UTF-16) in the engine's code page: '?' for each character the code page cannot
// hold, a character outside the Basic Multilingual Plane (a surrogate pair) counting as one.
std::string CodePageText(std::u16string_view text, const CodePage& codePage);

// An engine text (a name from the catalog) as UTF-16 for the driver; a byte without a character in
// the code page becomes U+FFFD.
std::u16string WideText(std::string_view text, const CodePage& codePage);

}  // namespace vexlor::dao::odbc
