/*
 * Starts other programs from lists of words and reports a failed start as the program's name with
 * the system's reason. The launches share the free function Start and differ in what they do with
 * the two handles it yields: StartDetachedProcess closes both at once, RunProcessToItsEnd waits
 * first, and ChildProcess keeps the process handle until WaitFor sees the end or the destructor
 * runs. The remaining functions set variables that later children inherit and find the running
 * program's own path.
 */
#include <windows.h>

#include <cstdlib>

#include "platform/framework/process.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/command_line_text.h"

namespace vexlor::framework {

namespace {

// The system's text for an error number, without its closing period and line end.
std::string SystemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "Windows error " + std::to_string(error);
    }
    // FormatMessageW allocated the text, so it is copied before LocalFree releases it.
    std::wstring reason(text, length);
    LocalFree(text);
    // "Access is denied.\r\n" becomes "Access is denied".
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.')) {
        reason.pop_back();
    }
    return AnsiFromWideLossy(reason);
}

// Starts the program through CreateProcess with no application name (the system finds the program
// named first on the command line), no inherited handles, the run's own environment and folder.
std::optional<StartFailure> Start(const std::vector<std::string>& argv, PROCESS_INFORMATION& process) {
    if (argv.empty() || argv.front().empty()) {
        return StartFailure{"", "No program is named"};
    }
    // CreateProcessW may write into the command line, so it needs a modifiable buffer.
    std::wstring commandLine = WideFromAnsi(WindowsCommandLine(argv));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    process = PROCESS_INFORMATION{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) ==
        FALSE) {
        return StartFailure{argv.front(), SystemReason(GetLastError())};
    }
    return std::nullopt;
}

void CloseHandles(PROCESS_INFORMATION& process) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

std::optional<StartFailure> StartDetachedProcess(const std::vector<std::string>& argv) {
    PROCESS_INFORMATION process;
    if (auto failure = Start(argv, process)) {
        return failure;
    }
    // Closing the handles does not end the child; it only gives up the means to wait for it.
    CloseHandles(process);
    return std::nullopt;
}

std::variant<int, StartFailure> RunProcessToItsEnd(const std::vector<std::string>& argv) {
    PROCESS_INFORMATION process;
    if (auto failure = Start(argv, process)) {
        return std::move(*failure);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &exitCode) != FALSE;
    CloseHandles(process);
    // -1 stands for an exit code that could not be read. Codes with the top bit set turn negative:
    // 0xC0000005 gives -1073741819.
    return known ? static_cast<int>(exitCode) : -1;
}

std::variant<ChildProcess, StartFailure> ChildProcess::Start(const std::vector<std::string>& argv) {
    PROCESS_INFORMATION process;
    if (auto failure = framework::Start(argv, process)) {
        return std::move(*failure);
    }
    // Waiting and reading the exit code need only the process handle, which the ChildProcess now
    // owns.
    CloseHandle(process.hThread);
    return ChildProcess(reinterpret_cast<std::intptr_t>(process.hProcess));
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : m_handle(other.m_handle) {
    // The moved-from object must give up the handle, or both destructors would close it.
    other.m_handle = -1;
}

// Destroying the object while its child still runs blocks until the child ends.
ChildProcess::~ChildProcess() {
    if (m_handle >= 0) {
        const HANDLE process = reinterpret_cast<HANDLE>(m_handle);
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds time) {
    const HANDLE process = reinterpret_cast<HANDLE>(m_handle);
    if (WaitForSingleObject(process, static_cast<DWORD>(time.count())) == WAIT_TIMEOUT) {
        return std::nullopt;
    }
    DWORD exitCode = 0;
    const bool known = GetExitCodeProcess(process, &exitCode) != FALSE;
    CloseHandle(process);
    // Marks the handle as closed, so that the destructor neither waits on it nor closes it again.
    // After a timeout it stays open for another WaitFor.
    m_handle = -1;
    return known ? static_cast<int>(exitCode) : -1;
}

void ChildProcess::RequestQuit() {
}

void SetEnvironmentVariableForChildren(const std::string& name, const std::string& value) {
    // CreateProcessW without an environment block hands the child the process's own, which this changes;
    // the C run-time's copy, which the program itself reads, follows it.
    SetEnvironmentVariableW(WideFromAnsi(name).c_str(), WideFromAnsi(value).c_str());
    _putenv_s(name.c_str(), value.c_str());
}

std::string OwnProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A length equal to the buffer's size means the path was cut off, so the buffer doubles,
        // 260 to 520 and so on, until the path fits with its closing zero.
        if (length < path.size()) {
            path.resize(length);
            return AnsiFromWideLossy(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace vexlor::framework
