/*
 * Starts child programs through CreateProcessW and finds this program's own path. Start fills a
 * PROCESS_INFORMATION whose two handles then belong to the caller: the detached start closes them
 * at once, the waiting one only after it has read the exit code.
 */
#include <windows.h>

#include "platform/framework/process.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/command_line_text.h"

namespace {

// Starts the program through CreateProcess with no application name (the system finds the program
// named first on the command line), no inherited handles, the run's own environment and folder.
bool Start(const std::vector<std::string>& argv, PROCESS_INFORMATION& process) {
    if (argv.empty() || argv.front().empty()) {
        return false;
    }
    // CreateProcessW may write into the command line, so it needs a modifiable buffer of its own.
    std::wstring commandLine = WideFromAnsi(WindowsCommandLine(argv));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    process = PROCESS_INFORMATION{};
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process) != FALSE;
}

void CloseHandles(PROCESS_INFORMATION& process) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

bool StartDetachedProcess(const std::vector<std::string>& argv) {
    PROCESS_INFORMATION process;
    if (!Start(argv, process)) {
        return false;
    }
    // Closing the handles only gives up access to the child; it keeps running.
    CloseHandles(process);
    return true;
}

int RunProcessAndWait(const std::vector<std::string>& argv) {
    PROCESS_INFORMATION process;
    if (!Start(argv, process)) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    // The exit code is read through the process handle, so this must come before CloseHandles.
    const bool known = GetExitCodeProcess(process.hProcess, &exitCode) != FALSE;
    CloseHandles(process);
    return known ? static_cast<int>(exitCode) : -1;
}

std::string OwnProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A path that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length proves it whole. Otherwise the buffer doubles, 260 to 520 and so on,
        // and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            return AnsiFromWideLossy(path);
        }
        path.resize(path.size() * 2);
    }
}
