/*
 * Runs a wx front end for the length of each test and serves its queue while the test waits for
 * something on the screen. SetUp starts it with default settings, and a test can call StartDesktop
 * again for others. WaitForWindow and SettledCapture pump that front end between their looks at
 * the display.
 */
#include "gui/desktop_test.h"

#include <cstdlib>

#include "gui/pumping.h"
#include "platform/desktop/wx/wx_front_end.h"

using namespace vexlor::desktop;
using namespace vexlor::framework;

namespace gui_test {

namespace {

constexpr milliseconds kWindowTimeout(10000);
constexpr milliseconds kDrawingTime(150);
constexpr milliseconds kSettlePause(50);
constexpr int kSettleAttempts = 40;

}  // namespace

void DesktopTest::SetUp() {
    StartDesktop(FrontEndSettings{});
}

void DesktopTest::TearDown() {
    m_desktop.reset();
}

void DesktopTest::StartDesktop(const FrontEndSettings& settings) {
    // The running front end is destroyed first; the assignment alone would create the new one
    // while the old still existed.
    m_desktop.reset();
    m_desktop = CreateWxFrontEnd(settings);
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(m_desktop, nullptr) << "the desktop front end does not start on " << (display ? display : "no display");
}

WindowId DesktopTest::WaitForWindow(const std::string& title) const {
    WindowId found = 0;
    PumpUntil(
        Desktop(),
        [&] {
            const auto windows = VisibleWindowsTitled(title);
            found = windows.empty() ? 0 : windows.front();
            return found != 0;
        },
        kWindowTimeout);
    return found;
}

// The toolkit draws a change at its next frame; the window is read once it stopped changing.
Screenshot DesktopTest::SettledCapture(WindowId window) const {
    PumpFor(Desktop(), kDrawingTime);
    Screenshot latest = Capture(window);
    const Rectangle whole{0, 0, latest.Width(), latest.Height()};
    // At most 40 pauses of 50 ms, about two seconds plus the captures; a window that never settles
    // yields its latest picture.
    for (int attempt = 0; attempt < kSettleAttempts; ++attempt) {
        PumpFor(Desktop(), kSettlePause);
        Screenshot again = Capture(window);
        // The sizes are compared first, because SameIn would read outside a smaller picture.
        if (again.Width() == latest.Width() && again.Height() == latest.Height() && again.SameIn(latest, whole)) {
            break;
        }
        latest = std::move(again);
    }
    return latest;
}

}  // namespace gui_test
