#pragma once

#include <string>
#include <string_view>

namespace vexlor::framework {

// Appends text to buffer with every line feed written as CR LF, as a text-mode file stores it.
void AppendWithCrLf(std::string& buffer, std::string_view text);

}  // namespace vexlor::framework
