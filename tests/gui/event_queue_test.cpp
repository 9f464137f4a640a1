/*
 * Checks how the desktop's event queue, idle work, quit requests and message boxes behave
 * together, through direct calls and through the progress dialog's own pump. A quit request comes
 * from PostQuitMessage or a signal and shows up in PeekMessage. The dialog's pump and an open box
 * react to it but leave it pending, while PumpUntilQuit takes it. Tests that depend on an empty
 * queue call Settle first.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>

#include "gui/desktop_test.h"
#include "gui/pumping.h"
#include "platform/framework/message_box.h"
#include "ui/scan_progress_dlg.h"

using namespace vexlor::framework;
using namespace vexlor::ui;

namespace gui_test {
namespace {

using std::chrono::steady_clock;

constexpr milliseconds kQuitTimeout(5000);

class EventQueueTest : public DesktopTest {
protected:
    // Serves what the toolkit has queued since it started, so that the queue is empty.
    void Settle() const { PumpFor(Desktop(), milliseconds(200)); }
};

TEST_F(EventQueueTest, AnEmptyQueueNeitherBlocksNorReportsAQuit) {
    Settle();
    EXPECT_FALSE(Desktop().PeekMessage());
    const auto start = steady_clock::now();
    EXPECT_TRUE(Desktop().PumpMessage());
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(EventQueueTest, IdleProcessingEnds) {
    Settle();
    long rounds = 0;
    // OnIdle returns true while it wants another round, so the cap of 1000 turns endless idle work
    // into a failure instead of a hang.
    while (Desktop().OnIdle(rounds) && rounds < 1000) {
        ++rounds;
    }
    EXPECT_LT(rounds, 1000);
}

TEST_F(EventQueueTest, TheDialogsPumpWithNothingPendingOnlyIdlesAndSucceeds) {
    CScanProgressDlg dialog(Desktop());
    dialog.ShowWindow();
    EXPECT_TRUE(dialog.PumpMessages());
    Settle();
    EXPECT_TRUE(dialog.PumpMessages());
    EXPECT_FALSE(dialog.m_bCancelled);
}

TEST_F(EventQueueTest, APostedQuitIsPendingUntilAPumpTakesIt) {
    Settle();
    Desktop().PostQuitMessage(0);
    EXPECT_TRUE(Desktop().PeekMessage());
    EXPECT_TRUE(Desktop().PeekMessage()) << "looking must not take the request";
    EXPECT_TRUE(PumpUntilQuit(Desktop(), kQuitTimeout));
    // With the request gone this call has to run out its time, hence a limit far below
    // kQuitTimeout, which is only reached on failure.
    EXPECT_FALSE(PumpUntilQuit(Desktop(), milliseconds(300))) << "the request was taken";
}

TEST_F(EventQueueTest, TheDialogsPumpMeetingTheQuitRequestFailsAndLeavesItPosted) {
    CScanProgressDlg dialog(Desktop());
    dialog.ShowWindow();
    Desktop().PostQuitMessage(0);
    EXPECT_FALSE(dialog.PumpMessages());
    EXPECT_TRUE(Desktop().PeekMessage());
    EXPECT_FALSE(dialog.PumpMessages());
}

TEST_F(EventQueueTest, SigtermAndSighupAreQuitRequestsAndDoNotEndTheProcess) {
    // The pump takes the request in each round, so SIGHUP is tested on an empty queue and not on
    // what SIGTERM left behind.
    for (const int signal : {SIGTERM, SIGHUP}) {
        Settle();
        ASSERT_EQ(kill(getpid(), signal), 0);
        EXPECT_TRUE(PumpUntilQuit(Desktop(), kQuitTimeout)) << "signal " << signal;
    }
}

TEST_F(EventQueueTest, SigtermEndsAnOpenBoxAndStaysPendingForTheRun) {
    const std::string caption = "Vexlor closing";
    // MessageBox blocks until the box is answered, so the command has to be running before it. The
    // && holds the signal back until the box has been found.
    BackgroundCommand terminator(FindAndFocusCommand(caption) + " && kill -TERM " + std::to_string(getpid()));

    EXPECT_EQ(Desktop().MessageBox("The scan is completed.", caption, MB_OKCANCEL | MB_ICONINFORMATION), IDCANCEL);
    EXPECT_EQ(terminator.Wait(), 0);
    EXPECT_TRUE(Desktop().PeekMessage());
    EXPECT_TRUE(PumpUntilQuit(Desktop(), kQuitTimeout));
}

struct ClosedAnswer {
    unsigned style;
    int answer;
};

void PrintTo(const ClosedAnswer& given, std::ostream* out) {
    *out << "style " << given.style;
}

class BoxWhileQuitPendingTest : public EventQueueTest, public testing::WithParamInterface<ClosedAnswer> {};

TEST_P(BoxWhileQuitPendingTest, IsNotShownAndAnswersAsClosed) {
    Desktop().PostQuitMessage(0);
    const auto start = steady_clock::now();
    EXPECT_EQ(Desktop().MessageBox("text", "Vexlor", GetParam().style), GetParam().answer);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(Desktop().PeekMessage()) << "the request stays pending";
}

// The expected answer is the declining button, IDCANCEL or IDNO, and IDOK where OK is the only
// button.
INSTANTIATE_TEST_SUITE_P(Styles, BoxWhileQuitPendingTest,
                         testing::Values(ClosedAnswer{MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL},
                                         ClosedAnswer{MB_YESNO | MB_ICONQUESTION, IDNO},
                                         ClosedAnswer{MB_OK | MB_ICONEXCLAMATION, IDOK}));

}  // namespace
}  // namespace gui_test
