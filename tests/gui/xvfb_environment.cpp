// Every test of a program linked with this file runs against its own virtual X server, through
// GTK's X11 backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "gui/xvfb_server.h"
#include "support/missing_part.h"

namespace {

class XvfbEnvironment : public testing::Environment {
public:
    void SetUp() override {
        try {
            m_server = std::make_unique<gui_test::XvfbServer>();
        } catch (const std::runtime_error& failure) {
            VEXLOR_REQUIRE_PART(false, "no virtual X server: " << failure.what());
        }
        setenv("DISPLAY", m_server->DisplayName().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("GDK_BACKEND", "x11", 1);
        // A desktop session has a message bus; without one, GTK's accessibility bridge has libdbus fork a
        // bus launcher, and a child forked while another thread of the program holds the sanitizers'
        // allocator lock never ends. A bus address where none listens makes the bridge give up at once.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vexlor-test-session-bus", 0);
    }

    void TearDown() override { m_server.reset(); }

private:
    std::unique_ptr<gui_test::XvfbServer> m_server;
};

[[maybe_unused]] testing::Environment* const kXvfb = testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace
