#include "support/blocked_report.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kReadChunk = 65536;
constexpr auto kFillLimit = std::chrono::seconds(60);

}  // namespace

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
    std::string report;
    char buffer[kReadChunk];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            report.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return report;
}
