#include "support/blocked_report.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The state letter of /proc/PID/stat: 'S' while the process sleeps.
char StateOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto end = text.rfind(')');
    return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

bool HasOpen(int pid, const std::filesystem::path& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        if (std::filesystem::read_symlink(entry.path(), error) == file) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool AwaitTheWaitForAReader(int pid, const std::string& openFile) {
    const std::filesystem::path file = std::filesystem::canonical(openFile);
    return Eventually([&] { return HasOpen(pid, file) && StateOf(pid) == 'S'; });
}

bool CloseOnceOpenedForWriting(const std::string& fifo) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Without a writer a read gives the end of the file; with one that has written nothing yet, EAGAIN.
    char byte = 0;
    const bool opened = Eventually([&] { return read(fd, &byte, 1) != 0; });
    close(fd);
    return opened;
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
