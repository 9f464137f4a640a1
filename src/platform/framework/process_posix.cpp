/*
 * Starts child programs by their argument lists and reports how they ended. Both public starters
 * go through Spawn, which yields either a pid or the reason for failure; one then returns at once,
 * the other blocks in waitpid and turns the child's status into a single number.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/framework/process.h"

extern char** environ;

namespace {

// Spawns argv[0] found on PATH with the run's own environment: the child's pid, or why it cannot start.
std::variant<pid_t, StartFailure> Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        return StartFailure{"", "No program is named"};
    }
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& word : argv) {
        // posix_spawnp wants non-const pointers but leaves the characters alone; they point into
        // argv, which outlives the call.
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);
    pid_t pid = -1;
    // The error is the return value, not errno.
    if (const int error = posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ); error != 0) {
        return StartFailure{argv.front(), std::strerror(error)};
    }
    return pid;
}

}  // namespace

std::optional<StartFailure> StartDetachedProcess(const std::vector<std::string>& argv) {
    auto started = Spawn(argv);
    if (auto* failure = std::get_if<StartFailure>(&started)) {
        return std::move(*failure);
    }
    return std::nullopt;
}

std::variant<int, StartFailure> RunProcessToItsEnd(const std::vector<std::string>& argv) {
    auto started = Spawn(argv);
    if (auto* failure = std::get_if<StartFailure>(&started)) {
        return std::move(*failure);
    }
    const pid_t pid = std::get<pid_t>(started);
    int status = 0;
    // A caught signal can end the wait early with EINTR while the child still runs, so the wait is
    // repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A child ended by a signal has no exit code; as in a shell, signal 9 gives 128 + 9 = 137.
    return 128 + WTERMSIG(status);
}

std::string OwnProgramPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}
