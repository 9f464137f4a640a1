// Requests during a read that a stopped PostgreSQL server never answers, on the desktop front end:
// SIGTERM ends the read, and so does a click on the dialog's Cancel button, which the dialog takes
// while the program waits for the server.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "gui/desktop_driver.h"
#include "gui/template_areas.h"
#include "resources/progress_dialog_template.h"
#include "support/stalled_read_scan.h"

namespace gui_test {
namespace {

using odbc_test::ExpectEndedByTheOdbcError;
using odbc_test::StalledReadScan;

VexlorOptions DesktopOptions() {
    VexlorOptions options;
    options.environment = {{"DISPLAY", std::getenv("DISPLAY")}, {"GDK_BACKEND", "x11"}, {"VEXLOR_FRONT_END", "gui"}};
    return options;
}

TEST(DesktopStalledReadTest, QuitRequestDuringAStalledReadEndsTheScan) {
    VexlorRun run;
    const std::string report = StalledReadScan().Stopped(DesktopOptions(), 3600, SIGTERM, run);
    ExpectEndedByTheOdbcError(run, report);
    EXPECT_EQ(run.standardError.find("using the console"), std::string::npos) << run.standardError;
}

// With an hour's time-out only a request ends the wait: the click has to reach the program while it waits.
TEST(DesktopStalledReadTest, ACancelClickDuringAStalledReadEndsTheScanWithinASecond) {
    std::chrono::steady_clock::duration clickToBox{};
    const auto clickCancel = [&](int) {
        const WindowId dialog = AwaitWindow("Trelvo Database Scan");
        ASSERT_NE(dialog, 0u) << "the dialog did not appear";
        const Rectangle button = ControlArea(IDC_CANCEL_BUTTON, WindowRectangle(dialog));
        const auto clicked = std::chrono::steady_clock::now();
        ClickAt(dialog, button.x + button.width / 2, button.y + button.height / 2);
        const WindowId box = AwaitWindow("Vexlor");
        clickToBox = std::chrono::steady_clock::now() - clicked;
        ASSERT_NE(box, 0u) << "the completion box did not appear";
        PressKey(box, "Escape");
    };
    VexlorRun run;
    const std::string report = StalledReadScan().Stopped(DesktopOptions(), 3600, clickCancel, run);

    ExpectEndedByTheOdbcError(run, report);
    EXPECT_NE(report.find("\n Execution aborted \n"), std::string::npos) << report;
    EXPECT_LT(clickToBox, std::chrono::seconds(1));
}

}  // namespace
}  // namespace gui_test
