#include <io.h>

#include "platform/framework/console_terminal.h"
#include "platform/framework/process.h"
#include "platform/framework/win32/windows_api.h"

namespace vexlor::framework {

namespace {

// A console, not a file or the NUL device (which the run-time library's isatty also calls a terminal).
bool IsConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != FALSE;
}

}  // namespace

namespace console_terminal {

bool StandardErrorIsTerminal() {
    return IsConsole(STD_ERROR_HANDLE);
}

bool StandardInputIsTerminal() {
    return IsConsole(STD_INPUT_HANDLE);
}

long ReadStandardInput(char* buffer, std::size_t size) {
    return _read(0, buffer, static_cast<unsigned>(size));
}

std::optional<StartFailure> OpenViewer(const std::string& viewerSetting, const std::string& path) {
    return StartDetachedProcess(ViewerCommand(viewerSetting, "notepad.exe", path));
}

// The completion box keeps its original words on Windows, whichever viewer the setting names.
std::string ViewerName(const std::string& /*viewerSetting*/) {
    return "NotePad";
}

}  // namespace console_terminal

}  // namespace vexlor::framework
