/*
 * Runs the program under test as a child process with an empty standard input and collects its two
 * output streams, its exit status and the signal that ended it. RunVexlor builds the argument and
 * environment arrays, forks, and lets the child rewire its descriptors, raise the requested
 * signals and exec. The parent then drains both pipes until they close or the time limit passes,
 * and reaps the child. Program, launcher and expected viewer follow environment variables that are
 * read afresh at each call.
 */
#include "support/vexlor_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// The overrides are applied last, so a test can put back DISPLAY or replace the front end
// "console" that is set here for the others.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& overrides) {
    std::map<std::string, std::string> values;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        // The split is at the first equals sign, so "A=b=c" gives A the value "b=c"; an entry
        // without one is dropped.
        if (equals != std::string::npos) {
            values[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    values.erase("DISPLAY");
    values.erase("WAYLAND_DISPLAY");
    values.erase("VEXLOR_VIEWER");
    values["VEXLOR_FRONT_END"] = "console";
    for (const auto& [name, value] : overrides) {
        values[name] = value;
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : values) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// The pointers borrow the strings' own buffers, so texts must outlive the result and stay
// unchanged. The closing null marks the end of the array for exec.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Both pipes are read in one loop: if one were read to its end first, a child filling the other
// would block for good. Both descriptors are closed on return.
void DrainBoth(int outFd, int errFd, VexlorRun& run, pid_t pid, std::chrono::seconds timeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.standardOutput, &run.standardError};
    int open = 2;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            run.timedOut = true;
            break;
        }
        // The 200 ms limit brings the loop back to the deadline check even when the child prints
        // nothing.
        if (poll(fds, 2, 200) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed write end may report POLLHUP alone; the read then returns 0 and the pipe is
            // retired. poll skips entries with a negative descriptor.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);  // still open after a time-out
        }
    }
}

}  // namespace

std::string VexlorBinary() {
    const char* other = std::getenv("VEXLOR_TEST_PROGRAM");
    return other != nullptr && *other != '\0' ? std::string(other) : std::string(VEXLOR_BUILD_DIR) + "/src/app/vexlor";
}

std::string ConsoleViewerName() {
    if (VexlorBinary().ends_with(".exe")) {
        return "NotePad";
    }
    const char* pager = std::getenv("PAGER");
    const std::string command = pager != nullptr && *pager != '\0' ? pager : "less";
    // "less -R" gives "less"; without a space, find returns npos and the whole command is kept.
    return command.substr(0, command.find(' '));
}

namespace {

// The options' launcher, else the words of VEXLOR_TEST_LAUNCHER (such as wine for a Windows program).
std::vector<std::string> VexlorLauncher(const std::vector<std::string>& launcher) {
    const char* words = std::getenv("VEXLOR_TEST_LAUNCHER");
    if (!launcher.empty() || words == nullptr) {
        return launcher;
    }
    std::vector<std::string> split;
    // The split is at white space only; quotes have no special meaning here, and a blank variable
    // gives no words.
    std::istringstream stream(words);
    for (std::string word; stream >> word;) {
        split.push_back(word);
    }
    return split;
}

}  // namespace

VexlorRun RunVexlor(const std::vector<std::string>& arguments, const VexlorOptions& options) {
    int outPipe[2];
    int errPipe[2];
    // The copies made by dup2 lack the close-on-exec flag, so the program keeps its three standard
    // streams while the original pipe ends close at the exec.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : options.pendingSignals) {
        sigaddset(&blocked, signal);
    }

    std::vector<std::string> argv = VexlorLauncher(options.launcher);
    argv.push_back(VexlorBinary());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ChildEnvironment(options.environment);
    auto argvPointers = Pointers(argv);
    auto environmentPointers = Pointers(environment);

    // The child sends itself the pending signals while they are blocked: they stay pending through
    // the exec, so the program has them from its first instruction, however fast it starts.
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = open("/dev/null", O_RDONLY);
        if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(outPipe[1], STDOUT_FILENO) < 0 ||
            dup2(errPipe[1], STDERR_FILENO) < 0) {
            _exit(127);
        }
        // An ignored signal stays ignored through an exec, so the defaults are restored in case
        // the test's own process ignores these two.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigaction(SIGINT, &byDefault, nullptr);
        sigaction(SIGTERM, &byDefault, nullptr);
        // SIG_SETMASK replaces the whole mask, so signals blocked in the test's process do not
        // stay blocked in the child unless they are requested.
        sigprocmask(SIG_SETMASK, &blocked, nullptr);
        for (const int signal : options.pendingSignals) {
            kill(getpid(), signal);
        }
        execvpe(argvPointers[0], argvPointers.data(), environmentPointers.data());
        _exit(127);
    }
    // While the parent held a write end, the pipes would never report their end and DrainBoth
    // would run into the time limit.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    // The callback runs before any output is read and before the time limit starts; a child that
    // fills a pipe meanwhile waits until it returns.
    if (options.whileRunning) {
        options.whileRunning(pid);
    }

    VexlorRun run;
    DrainBoth(outPipe[0], errPipe[0], run, pid, options.timeLimit);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by SIGTERM (15) gives exitCode 143 and signal 15.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

namespace {

// Whether the signal waits, sent but not yet taken by the process (/proc/PID/status, SigPnd and ShdPnd).
bool IsPending(int pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // Signal n is bit n - 1 of the hexadecimal mask: 15 is 0x4000. If the process is gone the file
    // does not open and the answer is false, which ends the wait.
    const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
    for (std::string line; std::getline(status, line);) {
        if ((line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) &&
            (std::stoull(line.substr(7), nullptr, 16) & bit) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void SignalAndAwaitItsTaking(int pid, int signal) {
    kill(pid, signal);
    for (int i = 0; i < 60000 && IsPending(pid, signal); ++i) {
        usleep(1000);  // a bound for a broken run only
    }
}
