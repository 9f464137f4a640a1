/*
 * Drives the scan progress dialog through a recording front end and checks what reaches the
 * recorded window. Events go in through the front end's queue, which PumpMessages empties, while
 * texts, ranges and positions go in through the dialog's setters. Results are read back from the
 * recorded dialog, the idle counts and m_bCancelled. The dialog is built on a reference to the
 * front end, so the front end is declared first in each test and outlives it.
 */
#include "ui/scan_progress_dlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "resources/progress_dialog_template.h"
#include "support/recording_front_end.h"

using namespace vexlor::ui;

namespace {

using Event = RecordingFrontEnd::Event;

TEST(ScanProgressDlg, StartsWithTheTemplatesTexts) {
    RecordingFrontEnd frontEnd;
    CScanProgressDlg dialog(frontEnd);
    dialog.ShowWindow();
    EXPECT_TRUE(frontEnd.dialog_.shown);
    EXPECT_EQ(frontEnd.dialog_.caption, "Trelvo Database Scan");
    EXPECT_EQ(frontEnd.dialog_.texts[IDC_STATUS], "Opening the database ...");
    EXPECT_EQ(frontEnd.dialog_.texts[IDC_CANCEL_BUTTON], "Cancel");
    EXPECT_FALSE(dialog.m_bCancelled);
    dialog.SetStatusText("Scanning 42 scripts ...");
    EXPECT_EQ(frontEnd.dialog_.texts[IDC_STATUS], "Scanning 42 scripts ...");
}

// Two clicks are queued before one pump. Both are taken from the queue, and the second leaves the
// flag set and the button disabled.
TEST(ScanProgressDlg, CancelSetsTheFlagOnceAndDisablesTheButton) {
    RecordingFrontEnd frontEnd;
    CScanProgressDlg dialog(frontEnd);
    frontEnd.events = {{Event::Command, IDC_CANCEL_BUTTON}, {Event::Command, IDC_CANCEL_BUTTON}};
    EXPECT_TRUE(dialog.PumpMessages());
    EXPECT_TRUE(dialog.m_bCancelled);
    EXPECT_FALSE(frontEnd.dialog_.enabled[IDC_CANCEL_BUTTON]);
    EXPECT_TRUE(frontEnd.events.empty());
}

TEST(ScanProgressDlg, TheRangeKeepsSixteenBitsOfEachBound) {
    RecordingFrontEnd frontEnd;
    CScanProgressDlg dialog(frontEnd);
    dialog.SetProgressRange(0, 70000, 1);
    EXPECT_EQ(frontEnd.dialog_.lower, 0);
    // 70000 - 65536 = 4464, whereas 65535 is the largest bound that comes through unchanged.
    EXPECT_EQ(frontEnd.dialog_.upper, 4464);
    dialog.SetProgressRange(0, 65535, 1);
    EXPECT_EQ(frontEnd.dialog_.upper, 65535);
    // Positions are not cut as the bounds are: 70000 arrives whole although the range ends at
    // 65535.
    dialog.SetProgressPos(70000);
    EXPECT_EQ(frontEnd.dialog_.position, 70000);
}

struct ProgressCase {
    int upper;
    int last;           // positions 0..last are set one by one, as a scan sets them
    int maxUpdates;     // the bar moves at most this often
    int shownAtTheEnd;  // the position the bar was given last
};

TEST(ScanProgressDlg, TheBarMovesOnlyWhenWhatItDrawsChanges) {
    // The third range ends at 200000 - 3 * 65536 = 3392, but its positions run on to 200000. From
    // 3392 on the bar is drawn full, so later positions are not passed on and 3392 stays the last
    // one. The empty range 0..0 gets a single update, for position 0.
    for (const ProgressCase& c : {ProgressCase{100, 100, 101, 100}, ProgressCase{20000, 20000, 1025, 20000},
                                  ProgressCase{200000 & 0xFFFF, 200000, 1025, 3392}, ProgressCase{0, 5000, 1, 0}}) {
        RecordingFrontEnd frontEnd;
        CScanProgressDlg dialog(frontEnd);
        dialog.SetProgressRange(0, c.upper, 1);
        for (int position = 0; position <= c.last; ++position) {
            dialog.SetProgressPos(position);
        }
        EXPECT_LE(frontEnd.dialog_.positionUpdates, c.maxUpdates) << "range " << c.upper;
        EXPECT_EQ(frontEnd.dialog_.position, c.shownAtTheEnd) << "range " << c.upper;
    }
}

// A scan of some seconds moves the bar some tens of times a second, not at each of its thousand steps,
// and still ends with the bar full.
TEST(ScanProgressDlg, TheBarMovesAtMostAboutThirtyTimesASecondAndAlwaysReachesItsEnd) {
    RecordingFrontEnd frontEnd;
    CScanProgressDlg dialog(frontEnd);
    dialog.SetProgressRange(0, 20000, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int position = 0; position <= 20000; ++position) {
        dialog.SetProgressPos(position);
        // Positions 0, 100, ... 20000 make 201 pauses of at least 2 ms, so the loop lasts at least
        // 402 ms and the bar has time to move between its first and last position.
        if (position % 100 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Dividing two durations gives a whole number. With 402 ms that is 12, and the 2 added leave
    // room for the first and the final update, giving 14.
    const long long allowed = elapsed / std::chrono::milliseconds(33) + 2;
    EXPECT_LE(frontEnd.dialog_.positionUpdates, allowed);
    EXPECT_GT(frontEnd.dialog_.positionUpdates, 2) << "the bar did not move during the scan";
    EXPECT_EQ(frontEnd.dialog_.position, 20000);
}

TEST(ScanProgressDlg, ANewRangeDrawsTheNextPositionAgain) {
    RecordingFrontEnd frontEnd;
    CScanProgressDlg dialog(frontEnd);
    dialog.SetProgressRange(0, 10, 1);
    dialog.SetProgressPos(10);
    // The same position 10 filled the old range but is only half of the new one, so the dialog
    // must not skip it as already drawn.
    dialog.SetProgressRange(0, 20, 1);
    dialog.SetProgressPos(10);
    EXPECT_EQ(frontEnd.dialog_.positionUpdates, 2);
    EXPECT_EQ(frontEnd.dialog_.position, 10);
}

TEST(ScanProgressDlg, AnEmptyQueueRunsOnlyTheIdleWork) {
    RecordingFrontEnd frontEnd;
    frontEnd.idleRounds = 3;
    CScanProgressDlg dialog(frontEnd);
    EXPECT_TRUE(dialog.PumpMessages());
    // The idle work is called with a count that rises from 0, once for each of the three rounds.
    EXPECT_EQ(frontEnd.idleCounts, (std::vector<long>{0, 1, 2}));
    EXPECT_FALSE(dialog.m_bCancelled);
}

TEST(ScanProgressDlg, TheQuitRequestEndsThePumpAndStaysPending) {
    RecordingFrontEnd frontEnd;
    CScanProgressDlg dialog(frontEnd);
    frontEnd.events = {{Event::Command, IDC_CANCEL_BUTTON}, {Event::Quit, 0}, {Event::Command, IDC_CANCEL_BUTTON}};
    EXPECT_FALSE(dialog.PumpMessages());
    EXPECT_TRUE(dialog.m_bCancelled);
    EXPECT_TRUE(frontEnd.idleCounts.empty()) << "no idle work after the quit request";
    ASSERT_FALSE(frontEnd.events.empty());
    // The queue was filled with a command at its back, so a quit event there shows that the
    // request was put back after the pump had taken it.
    EXPECT_EQ(frontEnd.events.back().first, Event::Quit);
    EXPECT_FALSE(dialog.PumpMessages()) << "a later pump meets the reposted request";
}

}  // namespace
