// The program's progress dialog on the desktop front end.
#include <gtest/gtest.h>

#include "gui/desktop_test.h"
#include "gui/pumping.h"
#include "gui/template_areas.h"
#include "resources/progress_dialog_template.h"
#include "ui/scan_progress_dlg.h"

using namespace vexlor::ui;

namespace gui_test {
namespace {

constexpr const char* kCaption = "Trelvo Database Scan";

class ScanProgressDialogTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this one has to
        // stop by itself before it uses the desktop.
        if (HasFatalFailure()) {
            return;
        }
        m_dialog = std::make_unique<CScanProgressDlg>(Desktop());
        m_dialog->ShowWindow();
        m_window = WaitForWindow(kCaption);
        ASSERT_NE(m_window, 0u);
        // The areas are worked out once, so that later screenshots are compared over the same
        // pixels.
        const Rectangle window = WindowRectangle(m_window);
        m_bar = ControlArea(IDC_PROGRESS, window);
        m_button = ControlArea(IDC_CANCEL_BUTTON, window);
        m_status = ControlArea(IDC_STATUS, window);
    }

    void TearDown() override {
        // The dialog was built on the desktop, so it goes before the base class tears down.
        m_dialog.reset();
        DesktopTest::TearDown();
    }

    // Clicks Cancel and lets the dialog pump, as the run does at its next checkpoint.
    void ClickCancelAndPump() {
        ClickAt(m_window, m_button.x + m_button.width / 2, m_button.y + m_button.height / 2);
        // Gives the click time to arrive and be handled. The dialog's pump must still succeed
        // afterwards: cancelling sets a flag and is not a quit request.
        PumpFor(Desktop(), milliseconds(200));
        EXPECT_TRUE(m_dialog->PumpMessages());
    }

    std::unique_ptr<CScanProgressDlg> m_dialog;
    WindowId m_window = 0;
    Rectangle m_bar{};
    Rectangle m_button{};
    Rectangle m_status{};
};

TEST_F(ScanProgressDialogTest, CancelPressedTwiceSetsTheFlagOnceDisablesTheButtonAndTheDialogStays) {
    const Screenshot before = SettledCapture(m_window);
    ClickCancelAndPump();
    EXPECT_TRUE(m_dialog->m_bCancelled);
    const Screenshot afterFirst = SettledCapture(m_window);
    ClickCancelAndPump();

    EXPECT_TRUE(m_dialog->m_bCancelled);
    EXPECT_FALSE(afterFirst.SameIn(before, m_button)) << "the button was not disabled";
    // The second click must change nothing, neither the button's look nor, below, the one window
    // with this caption.
    EXPECT_TRUE(SettledCapture(m_window).SameIn(afterFirst, m_button));
    EXPECT_EQ(VisibleWindowsTitled(kCaption), std::vector<WindowId>{m_window});
}

// 70000 does not fit in 16 bits and becomes 70000 - 65536 = 4464, so position 4464 fills the bar.
// Against an uncut bound it would cover about 6 percent and leave the right part empty.
TEST_F(ScanProgressDialogTest, AnUpperBoundOf70000GivesTheRange0To4464) {
    m_dialog->SetProgressRange(0, 70000, 1);
    m_dialog->SetProgressPos(0);
    const Screenshot empty = SettledCapture(m_window);
    m_dialog->SetProgressPos(4464);
    const Screenshot full = SettledCapture(m_window);
    m_dialog->SetProgressPos(2232);
    const Screenshot half = SettledCapture(m_window);
    m_dialog->SetProgressPos(70000);
    const Screenshot past = SettledCapture(m_window);

    const Rectangle left = LeftPartOf(m_bar);
    const Rectangle right = RightPartOf(m_bar);
    EXPECT_FALSE(full.SameIn(empty, right));
    // At 2232, half of 4464, the left part looks like the full bar and the right part like the
    // empty one.
    EXPECT_TRUE(half.SameIn(full, left));
    EXPECT_TRUE(half.SameIn(empty, right));
    EXPECT_TRUE(past.SameIn(full, m_bar));
}

TEST_F(ScanProgressDialogTest, TheStatusTextReplacesTheOpeningText) {
    const int opening = SettledCapture(m_window).RightmostDarkColumn(m_status);
    m_dialog->SetStatusText("Done.");
    const int done = SettledCapture(m_window).RightmostDarkColumn(m_status);
    // Dark pixels right of the area's edge show that the new text is drawn. Ending left of the
    // opening text shows that the longer old text was erased, not just drawn over.
    EXPECT_GT(done, m_status.x);
    EXPECT_LT(done, opening);
}

}  // namespace
}  // namespace gui_test
