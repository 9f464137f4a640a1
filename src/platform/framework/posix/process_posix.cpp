/*
 * Starts programs with posix_spawnp and collects their exit statuses with waitpid. Every start
 * goes through Spawn, whose variant carries either the pid or the failure. RunProcessToItsEnd then
 * blocks until the end, while ChildProcess looks from time to time. ChildProcess keeps the pid in
 * m_handle until the child is reaped, then sets it to -1, because the system may give that pid to
 * another process.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/framework/process.h"

extern char** environ;

namespace vexlor::framework {

namespace {

// Spawns argv[0] found on PATH with the run's own environment: the child's pid, or why it cannot start.
std::variant<pid_t, StartFailure> Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        return StartFailure{"", "No program is named"};
    }
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& word : argv) {
        // These pointers borrow the strings of argv, which outlive the call.
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns its error number instead of setting errno.
    if (const int error = posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ); error != 0) {
        return StartFailure{argv.front(), std::strerror(error)};
    }
    return pid;
}

// The exit status of a status waitpid gave.
int ExitStatusOf(int status) {
    // A child ended by SIGTERM (15) gives 128 + 15 = 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    while (waitpid(pid, &status, 0) < 0) {
        // A signal caught by this program only interrupts the wait; another error means no status
        // can be had.
        if (errno != EINTR) {
            return -1;
        }
    }
    return ExitStatusOf(status);
}

std::variant<ChildProcess, StartFailure> ChildProcess::Start(const std::vector<std::string>& argv) {
    auto started = Spawn(argv);
    if (auto* failure = std::get_if<StartFailure>(&started)) {
        return std::move(*failure);
    }
    return ChildProcess(std::get<pid_t>(started));
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : m_handle(other.m_handle) {
    // Leaves the moved-from object with nothing to wait for, so one object alone reaps the child.
    other.m_handle = -1;
}

// Blocks until the child has ended, however long that takes after SIGTERM; the wait also keeps it
// from staying a zombie.
ChildProcess::~ChildProcess() {
    if (m_handle < 0) {
        return;
    }
    RequestQuit();
    int status = 0;
    while (waitpid(static_cast<pid_t>(m_handle), &status, 0) < 0 && errno == EINTR) {
    }
}

// A time of zero looks once. The limit is checked between sleeps, so 12 ms means looks at about 0,
// 5, 10 and 15 ms before giving up.
std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds time) {
    // A child's end raises no event a thread could wait on with a time limit: look every few milliseconds.
    constexpr std::chrono::milliseconds kLook{5};
    const auto until = std::chrono::steady_clock::now() + time;
    for (;;) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs.
        const pid_t ended = waitpid(static_cast<pid_t>(m_handle), &status, WNOHANG);
        if (ended == static_cast<pid_t>(m_handle)) {
            // From here on the destructor neither signals nor waits.
            m_handle = -1;
            return ExitStatusOf(status);
        }
        if (ended < 0 && errno != EINTR) {
            m_handle = -1;
            return -1;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kLook);
    }
}

void ChildProcess::RequestQuit() {
    // The check matters: kill with pid -1 would signal every process this user may signal.
    if (m_handle >= 0) {
        ::kill(static_cast<pid_t>(m_handle), SIGTERM);
    }
}

void SetEnvironmentVariableForChildren(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::string OwnProgramPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

}  // namespace vexlor::framework
