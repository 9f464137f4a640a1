#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vexlor::framework {

// Why a program could not be started: the program as the command names it, and the system's reason.
struct StartFailure {
    std::string program;
    std::string reason;
};

// Starts a program with the given arguments, without a shell; does not wait. The failure when it
// cannot start, none when it started.
std::optional<StartFailure> StartDetachedProcess(const std::vector<std::string>& argv);

// Starts a program without a shell and waits for it: its exit status, or the failure when it cannot start.
std::variant<int, StartFailure> RunProcessToItsEnd(const std::vector<std::string>& argv);

// RunProcessToItsEnd's exit status, or -1 when the program cannot start.
int RunProcessAndWait(const std::vector<std::string>& argv);

// A program started without a shell that its caller waits for a while at a time, and may ask to quit.
// Destroying one that still runs asks it to quit and waits for its end.
class ChildProcess {
public:
    // Starts it: the child, or why it cannot start.
    static std::variant<ChildProcess, StartFailure> Start(const std::vector<std::string>& argv);
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Waits at most that long: its exit status once it has ended (128 + the signal that ended it), none
    // while it runs.
    std::optional<int> WaitFor(std::chrono::milliseconds time);
    // Asks it to quit as SIGTERM does. On Windows, where programs of one console get its Ctrl-C and
    // close events themselves, it does nothing.
    void RequestQuit();

private:
    explicit ChildProcess(std::intptr_t handle) : m_handle(handle) {}

    std::intptr_t m_handle;  // the pid on POSIX, the process handle on Windows; -1 once it has ended
};

// Sets a variable of the program's environment, which the programs it starts inherit. Not for a program
// whose other threads may read the environment meanwhile.
void SetEnvironmentVariableForChildren(const std::string& name, const std::string& value);

// The path of the running program's own executable file; empty when the system does not tell.
std::string OwnProgramPath();

// Splits a command setting ("less -R") into words at blanks; no shell syntax is interpreted.
std::vector<std::string> SplitCommandWords(const std::string& command);

// The command that opens a file for the user: the viewer setting split into words, or the fallback
// command when the setting is empty; the file's path is always one last argument.
std::vector<std::string> ViewerCommand(const std::string& viewerSetting, const std::string& fallbackCommand,
                                       const std::string& path);

// The program a viewer setting names (its first word), as a text for the user; fallbackName when the setting is empty.
std::string ViewerProgramName(const std::string& viewerSetting, const std::string& fallbackName);

}  // namespace vexlor::framework
