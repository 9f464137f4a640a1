#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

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

// The path of the running program's own executable file; empty when the system does not tell.
std::string OwnProgramPath();

// Splits a command setting ("less -R") into words at blanks; no shell syntax is interpreted.
std::vector<std::string> SplitCommandWords(const std::string& command);

// The command that opens a file for the user: the viewer setting split into words, or the fallback
// command when the setting is empty; the file's path is always one last argument.
std::vector<std::string> ViewerCommand(const std::string& viewerSetting, const std::string& fallbackCommand,
                                       const std::string& path);
