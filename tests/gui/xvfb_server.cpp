/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * returns only once the number has arrived, so clients can connect from then on; the destructor
 * ends and reaps the child.
 */
#include "gui/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace gui_test {

namespace {

constexpr int kStartTimeoutMilliseconds = 10000;

// Xvfb writes the display number it chose, followed by a line feed, to the given descriptor.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd readable{fd, POLLIN, 0};
    // The time-out applies to each byte, not to the whole number.
    while (poll(&readable, 1, kStartTimeoutMilliseconds) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    return number;
}

}  // namespace

XvfbServer::XvfbServer() {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The descriptor Xvfb reports on must survive exec.
        if (channel[1] == 3) {
            fcntl(3, F_SETFD, 0);
        } else {
            // The copy made by dup2 lacks the close-on-exec flag; a descriptor that is already 3
            // needs it cleared.
            dup2(channel[1], 3);
        }
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early gives end of file instead of the
    // full wait.
    close(channel[1]);
    const std::string number = m_pid > 0 ? ReadDisplayNumber(channel[0]) : std::string();
    close(channel[0]);
    if (number.empty()) {
        // A throwing constructor runs no destructor, so the child is ended here.
        Stop();
        throw std::runtime_error("Xvfb did not start");
    }
    m_displayName = ":" + number;
}

XvfbServer::~XvfbServer() {
    Stop();
}

void XvfbServer::Stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

}  // namespace gui_test
