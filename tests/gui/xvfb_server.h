#pragma once

#include <sys/types.h>

#include <string>

namespace gui_test {

// A private virtual X server on a display number it picks itself, for the life of the object; it
// also ends when the test process dies.
class XvfbServer {
public:
    XvfbServer();  // throws std::runtime_error when the server does not come up
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& DisplayName() const { return m_displayName; }

    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

private:
    void Stop();

    pid_t m_pid = -1;
    std::string m_displayName;
};

}  // namespace gui_test
