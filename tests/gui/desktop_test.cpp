#include "gui/desktop_test.h"

#include "gui/pumping.h"
#include "platform/framework/wx/wx_front_end.h"

namespace gui_test {

namespace {

constexpr milliseconds kWindowTimeout(10000);
constexpr milliseconds kDrawingTime(300);

}  // namespace

void DesktopTest::SetUp() {
    std::unique_ptr<FrontEnd> desktop = CreateWxFrontEnd();
    ASSERT_NE(desktop, nullptr) << "the desktop front end does not start on " << std::getenv("DISPLAY");
    m_desktop = desktop.get();
    m_previous = InstallFrontEnd(std::move(desktop));
}

void DesktopTest::TearDown() {
    if (m_desktop != nullptr) {
        InstallFrontEnd(std::move(m_previous));
    }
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

Screenshot DesktopTest::SettledCapture(WindowId window) const {
    PumpFor(Desktop(), kDrawingTime);
    return Capture(window);
}

}  // namespace gui_test
