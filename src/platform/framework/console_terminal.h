#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/framework/process.h"

namespace vexlor::framework {

// The console front end's terminal, as each platform reaches it.
namespace console_terminal {

bool StandardErrorIsTerminal();
bool StandardInputIsTerminal();
// Reads what the user typed, up to size bytes: the count, 0 or less at the end of input or on failure.
long ReadStandardInput(char* buffer, std::size_t size);

// Opens the report for the user: the Viewer setting, else the pager ($PAGER, else less), waited for,
// on Linux; the Viewer setting, else Notepad, not waited for, on Windows. Why not when nothing could start.
std::optional<StartFailure> OpenViewer(const std::string& viewerSetting, const std::string& path);
// The viewer OpenViewer starts, as a text for the user: the program's name on Linux, "NotePad" on Windows.
std::string ViewerName(const std::string& viewerSetting);

}  // namespace console_terminal

}  // namespace vexlor::framework
