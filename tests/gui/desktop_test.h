#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/desktop_driver.h"
#include "platform/framework/front_end.h"

namespace gui_test {

// A test with the desktop front end running for its duration, with the default settings.
class DesktopTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the desktop front end with these settings in place of the running one.
    void StartDesktop(const vexlor::framework::FrontEndSettings& settings);
    vexlor::framework::FrontEnd& Desktop() const { return *m_desktop; }

    // Serves the queue until a window with that title is visible; the window, or 0 after 10 seconds.
    WindowId WaitForWindow(const std::string& title) const;
    // Serves the queue long enough for the toolkit to draw what changed, then reads the window.
    Screenshot SettledCapture(WindowId window) const;

private:
    std::unique_ptr<vexlor::framework::FrontEnd> m_desktop;
};

}  // namespace gui_test
