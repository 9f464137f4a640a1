#include "support/blocked_report.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kReadChunk = 65536;
constexpr auto kFillLimit = std::chrono::seconds(60);

std::string ReadToTheEndAndClose(int fd) {
    std::string text;
    char buffer[kReadChunk];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(fd);
    return text;
}

// Polls the condition until it holds or a minute has passed.
bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string FirstLineOf(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The kernel function the process sleeps in; "wait_for_partner" while a FIFO's open waits.
bool WaitsForAFifoPartner(int pid) {
    return FirstLineOf("/proc/" + std::to_string(pid) + "/wchan") == "wait_for_partner";
}

// Whether the signal was sent to the process and not yet delivered.
bool IsPending(int pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("ShdPnd:") || line.starts_with("SigPnd:")) {
            const unsigned long long mask = std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16);
            if ((mask >> (signal - 1)) & 1U) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int OpenWhenReadFrom(const std::string& fifo) {
    int fd = -1;
    Eventually([&] {
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0 || errno != ENXIO;
    });
    return fd;
}

bool WaitChannelsAreShown() {
    return std::ifstream("/proc/self/wchan").good();
}

bool AwaitTheOpenOfAFifo(int pid) {
    return Eventually([pid] { return WaitsForAFifoPartner(pid); });
}

std::string ReadReportAfterASignalDuringTheOpen(const std::string& fifo, int pid, int signal) {
    if (!AwaitTheOpenOfAFifo(pid)) {
        throw std::runtime_error("the run never waited for a reader of " + fifo);
    }
    kill(pid, signal);
    if (!Eventually([pid, signal] { return !IsPending(pid, signal); }) || !AwaitTheOpenOfAFifo(pid)) {
        throw std::runtime_error("after the signal, the run no longer waits for a reader of " + fifo);
    }
    const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open the FIFO " + fifo);
    }
    return ReadToTheEndAndClose(fd);
}

std::string ReadReportAfterThePipeFills(const std::string& fifo, const std::function<void()>& onFull) {
    // Opened without waiting for the writer, so that a run that never writes cannot hang the test.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        throw std::runtime_error("cannot open the FIFO " + fifo);
    }
    // The pipe holds what the system gives it (usually 64 KiB, less under a tight per-user limit).
    const int capacity = fcntl(fd, F_GETPIPE_SZ);
    const auto deadline = std::chrono::steady_clock::now() + kFillLimit;
    int available = 0;
    while (std::chrono::steady_clock::now() < deadline && ioctl(fd, FIONREAD, &available) == 0 &&
           available < capacity) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    onFull();
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return ReadToTheEndAndClose(fd);
}
