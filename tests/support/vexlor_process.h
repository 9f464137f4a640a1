#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Runs the real vexlor binary as a child process, for end-to-end tests.
struct VexlorRun {
    int exitCode = -1;      // the exit status, or 128 + signal when killed
    int signal = 0;         // the signal that ended it, 0 when it exited
    bool timedOut = false;  // killed when the time limit was reached
    std::string standardOutput;
    std::string standardError;
};

struct VexlorOptions {
    std::map<std::string, std::string> environment;  // added to (or replacing) the test's own
    // Signals sent at once to a child started with them blocked: they are pending when it starts.
    std::vector<int> pendingSignals;
    // Called with the child's pid once it runs; may interact with it (signals, FIFOs).
    std::function<void(int pid)> whileRunning;
    // A command that runs the binary (setpriv, unshare ...), found on PATH: its words come before
    // the binary's path.
    std::vector<std::string> launcher;
    // How long the child may run before it is killed.
    std::chrono::seconds timeLimit{120};
};

// The program under test: VEXLOR_TEST_PROGRAM when set (another build, such as the Windows one run by the
// launcher VEXLOR_TEST_LAUNCHER names), else the build's own.
std::string VexlorBinary();

// The viewer that the console front end of the program under test names in its completion box: Notepad
// for a Windows program, else the program of $PAGER or less (the child's environment has no Viewer setting).
std::string ConsoleViewerName();

// Sends the signal and waits until the process has taken it, so that a second one is not merged into it.
void SignalAndAwaitItsTaking(int pid, int signal);

// Runs vexlor with the console front end and no terminal; waits at most options.timeLimit.
VexlorRun RunVexlor(const std::vector<std::string>& arguments, const VexlorOptions& options = {});
