/*
 * Shows the progress dialog on the desktop front end and checks it from outside: its looks through
 * screenshots, its behaviour through clicks, keys and close requests sent to its window. Commands
 * come back through a RecordingTarget, which the tests examine after pumping the queue. The
 * progress bar tests reuse the same fixture with a table of ranges and positions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "gui/desktop_test.h"
#include "gui/pumping.h"
#include "gui/template_areas.h"
#include "gui/xvfb_server.h"
#include "resources/progress_dialog_template.h"

using namespace vexlor::framework;

namespace gui_test {
namespace {

constexpr const char* kCaption = "Trelvo Database Scan";

// Keeps the ids in order of arrival, repeats included, so that comparing the list with a single
// entry also catches a command delivered twice.
class RecordingTarget : public DialogCommandTarget {
public:
    void OnDialogCommand(int controlId) override { commands.push_back(controlId); }
    std::vector<int> commands;
};

class DialogWindowTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function. Without this
        // check, Desktop() would dereference a null pointer.
        if (HasFatalFailure()) {
            return;
        }
        m_dialog = Desktop().CreateDialogWindow(ProgressDialogTemplate(), m_target);
        m_dialog->Show();
        m_window = WaitForWindow(kCaption);
        ASSERT_NE(m_window, 0u) << "the dialog did not appear";
        // Measured once; the control areas and click points are all derived from it, so they hold
        // only while the dialog keeps its size.
        m_rectangle = WindowRectangle(m_window);
    }

    void TearDown() override {
        // The dialog goes before the front end that created it, which the base TearDown destroys.
        m_dialog.reset();
        DesktopTest::TearDown();
    }

    Rectangle Area(int controlId) const { return ControlArea(controlId, m_rectangle); }

    void ClickCancel() const {
        const Rectangle button = Area(IDC_CANCEL_BUTTON);
        ClickAt(m_window, button.x + button.width / 2, button.y + button.height / 2);
        // Gives a command time to arrive, and in the test of the disabled button time to show that
        // none does.
        PumpFor(Desktop(), milliseconds(300));
    }

    // Declared before m_dialog, and therefore destroyed after it.
    RecordingTarget m_target;
    std::unique_ptr<DialogWindow> m_dialog;
    WindowId m_window = 0;
    Rectangle m_rectangle{};
};

TEST_F(DialogWindowTest, AppearsCentredOnTheScreenWithItsStatusTextAndButton) {
    // Halving drops the odd pixel of a width or height, so exact equality would be too strict; two
    // pixels either way are accepted.
    EXPECT_LE(std::abs(m_rectangle.x + m_rectangle.width / 2 - XvfbServer::kScreenWidth / 2), 2);
    EXPECT_LE(std::abs(m_rectangle.y + m_rectangle.height / 2 - XvfbServer::kScreenHeight / 2), 2);
    const Screenshot shown = SettledCapture(m_window);
    EXPECT_GE(shown.RightmostDarkColumn(Area(IDC_STATUS)), 0) << "the status line shows no text";
    EXPECT_GE(shown.RightmostDarkColumn(Area(IDC_CANCEL_BUTTON)), 0) << "the button shows no label";
}

TEST_F(DialogWindowTest, TheStatusLineShowsTheTextLastSet) {
    const Rectangle status = Area(IDC_STATUS);
    // The right-most dark column stands for the length of the text. A shorter text must move it
    // left, which fails if remains of the longer one stay visible, and an empty text must leave no
    // dark pixel at all.
    const int opening = SettledCapture(m_window).RightmostDarkColumn(status);
    m_dialog->SetItemText(IDC_STATUS, "Done.");
    const int done = SettledCapture(m_window).RightmostDarkColumn(status);
    m_dialog->SetItemText(IDC_STATUS, "");
    const int empty = SettledCapture(m_window).RightmostDarkColumn(status);
    m_dialog->SetItemText(IDC_STATUS, "Scanning 100000 scripts ... and a little more text");
    const int longer = SettledCapture(m_window).RightmostDarkColumn(status);

    EXPECT_GT(done, status.x);
    EXPECT_LT(done, opening);
    EXPECT_EQ(empty, -1);
    EXPECT_GT(longer, opening);
}

TEST_F(DialogWindowTest, AClickOnCancelReachesTheCommandTarget) {
    ClickCancel();
    EXPECT_EQ(m_target.commands, std::vector<int>{IDC_CANCEL_BUTTON});
}

TEST_F(DialogWindowTest, EscapeIsTheCancelCommand) {
    PressKey(m_window, "Escape");
    // Ends as soon as a command arrives. After a timeout the list is still empty, and the
    // comparison below reports it.
    PumpUntil(
        Desktop(), [&] { return !m_target.commands.empty(); }, milliseconds(3000));
    EXPECT_EQ(m_target.commands, std::vector<int>{IDC_CANCEL_BUTTON});
}

TEST_F(DialogWindowTest, ACloseRequestIsTheCancelCommandAndTheDialogStays) {
    RequestClose(m_window);
    PumpUntil(
        Desktop(), [&] { return !m_target.commands.empty(); }, milliseconds(3000));
    // Pumps a little longer, so that a second command or a closing window would show before the
    // checks.
    PumpFor(Desktop(), milliseconds(200));
    EXPECT_EQ(m_target.commands, std::vector<int>{IDC_CANCEL_BUTTON});
    EXPECT_EQ(VisibleWindowsTitled(kCaption), std::vector<WindowId>{m_window});
}

TEST_F(DialogWindowTest, ADisabledCancelButtonGivesNoCommandAndLooksDisabled) {
    const Rectangle button = Area(IDC_CANCEL_BUTTON);
    const Screenshot enabled = SettledCapture(m_window);
    m_dialog->EnableItem(IDC_CANCEL_BUTTON, false);
    const Screenshot disabled = SettledCapture(m_window);
    // Tries all three ways to cancel, by click, key and close request, before one pump that would
    // deliver whatever they caused.
    ClickCancel();
    PressKey(m_window, "Escape");
    RequestClose(m_window);
    PumpFor(Desktop(), milliseconds(500));

    EXPECT_FALSE(disabled.SameIn(enabled, button));
    EXPECT_TRUE(m_target.commands.empty());
    EXPECT_EQ(VisibleWindowsTitled(kCaption), std::vector<WindowId>{m_window});
}

// The program's thread may go long without serving the queue (a long value read, the sort of the scripts):
// the dialog draws what changed meanwhile, and a click waits for the next pump.
TEST_F(DialogWindowTest, DrawsAndTakesAClickWhileTheProgramsThreadServesNothing) {
    const Rectangle status = Area(IDC_STATUS);
    const int opening = SettledCapture(m_window).RightmostDarkColumn(status);
    m_dialog->SetItemText(IDC_STATUS, "Done.");
    std::this_thread::sleep_for(milliseconds(500));
    // Capture is used directly because SettledCapture pumps the queue, which would hide a dialog
    // that draws only while served.
    EXPECT_LT(Capture(m_window).RightmostDarkColumn(status), opening) << "the new text was not drawn";

    const Rectangle button = Area(IDC_CANCEL_BUTTON);
    // Clicks without ClickCancel, which pumps afterwards; here the command must still be waiting
    // after the sleep.
    ClickAt(m_window, button.x + button.width / 2, button.y + button.height / 2);
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_TRUE(m_target.commands.empty()) << "a command reached the target outside a pump";
    EXPECT_TRUE(PumpUntil(
        Desktop(), [&] { return !m_target.commands.empty(); }, milliseconds(3000)));
    EXPECT_EQ(m_target.commands, std::vector<int>{IDC_CANCEL_BUTTON});
}

TEST_F(DialogWindowTest, DestroyingTheWindowRemovesTheDialog) {
    m_dialog.reset();
    EXPECT_TRUE(PumpUntil(
        Desktop(), [] { return VisibleWindowsTitled(kCaption).empty(); }, milliseconds(3000)));
}

enum class Bar { Empty, Half, Full };

// The ends of the range are 16 bits wide, so 65535 is the largest, while the position is an int
// and can lie below or beyond them.
struct ProgressCase {
    unsigned short lower;
    unsigned short upper;
    int position;
    Bar shown;
};

// GoogleTest finds this through the argument's type and uses it to describe the parameter of a
// failed case.
void PrintTo(const ProgressCase& given, std::ostream* out) {
    *out << "range " << given.lower << ".." << given.upper << ", position " << given.position;
}

class ProgressBarTest : public DialogWindowTest, public testing::WithParamInterface<ProgressCase> {};

// The bar is compared with itself at the ends of the default range 0..100.
TEST_P(ProgressBarTest, ShowsThePositionWithinTheRange) {
    const Rectangle bar = Area(IDC_PROGRESS);
    m_dialog->SetProgressPos(IDC_PROGRESS, 0);
    const Screenshot empty = SettledCapture(m_window);
    m_dialog->SetProgressPos(IDC_PROGRESS, 100);
    const Screenshot full = SettledCapture(m_window);
    // If the two ends looked alike here, the comparisons below would pass for any position.
    ASSERT_FALSE(empty.SameIn(full, RightPartOf(bar)));

    const ProgressCase& given = GetParam();
    // Set only after both reference pictures were taken, as those rely on the default range.
    m_dialog->SetProgressRange(IDC_PROGRESS, given.lower, given.upper);
    m_dialog->SetProgressPos(IDC_PROGRESS, given.position);
    const Screenshot shown = SettledCapture(m_window);

    // The left part is filled for Half and Full, the right part for Full alone. A half-full bar
    // therefore matches the full picture on the left and the empty one on the right.
    EXPECT_TRUE(shown.SameIn(given.shown == Bar::Empty ? empty : full, LeftPartOf(bar)));
    EXPECT_TRUE(shown.SameIn(given.shown == Bar::Full ? full : empty, RightPartOf(bar)));
}

INSTANTIATE_TEST_SUITE_P(Positions, ProgressBarTest,
                         testing::Values(ProgressCase{0, 4464, 2232, Bar::Half},  // 70000 cut to 16 bits
                                         ProgressCase{0, 4464, 4464, Bar::Full},
                                         ProgressCase{0, 4464, 5000, Bar::Full},  // past the range
                                         ProgressCase{0, 4464, -7, Bar::Empty},   // below the range
                                         ProgressCase{1000, 3000, 2000, Bar::Half},
                                         ProgressCase{1000, 3000, 500, Bar::Empty},
                                         ProgressCase{0, 65535, 65535, Bar::Full},
                                         ProgressCase{0, 0, 0, Bar::Empty}));  // a scan without scripts

}  // namespace
}  // namespace gui_test
