/*
 * Checks that calls made on a DeferredFrontEnd while its start is still running are kept and take
 * effect on the front end that arrives. The fixture supplies three callables: a start that blocks
 * on a promise, a maker, and a fallback maker that is told of a failure. Both makers go through
 * Serving, which hands over a recording front end and keeps a plain pointer to it for the checks.
 * A test has to arrange for EndStart before it makes a call that needs an answer, or that call
 * would wait with nothing to release it.
 */
#include "platform/framework/deferred_front_end.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/dialog_template.h"
#include "support/recording_front_end.h"

using namespace vexlor::framework;

namespace {

constexpr int kStatus = 1;
constexpr int kCancel = 2;
constexpr int kBar = 3;

DialogTemplate ScanDialog() {
    return {129,
            "Scan",
            200,
            60,
            "MS Sans Serif",
            8,
            0,
            true,
            false,
            {{kStatus, DialogControl::Kind::StaticText, "Opening ...", 5, 5, 190, 10},
             {kBar, DialogControl::Kind::ProgressBar, "", 5, 20, 190, 10},
             {kCancel, DialogControl::Kind::PushButton, "Cancel", 75, 40, 50, 14, false, true}}};
}

class RecordingTarget : public DialogCommandTarget {
public:
    void OnDialogCommand(int controlId) override { commands.push_back(controlId); }
    std::vector<int> commands;
};

// A deferred front end whose start ends when the test says, with the outcome it is given; the front end
// that serves (made or fallback) is a recording one, reachable through `serving`.
class DeferredFrontEndTest : public testing::Test {
public:
    enum class Outcome { Started, NothingStarted, Failed };

protected:
    // The callables capture the fixture and the start runs them on its own thread, so the returned
    // object must be destroyed before the fixture is. The tests hold it in a local variable for
    // that.
    std::unique_ptr<DeferredFrontEnd> Deferred() {
        return std::make_unique<DeferredFrontEnd>(
            [this] {
                // Blocks until EndStart. A promise gives out its future once, so one fixture
                // object can serve one deferred front end.
                const Outcome outcome = m_outcome.get_future().get();
                if (outcome == Outcome::Failed) {
                    throw std::runtime_error("no module");
                }
                // True leads to the made front end and false to the fallback without a reason; the
                // exception above leads to the fallback with one.
                return outcome == Outcome::Started;
            },
            [this] { return Serving("made"); },
            [this](const std::exception_ptr& failure) {
                // The pointer is null when the start merely returned false, and rethrowing a null
                // one is undefined. In that case fallbackReason stays empty, as the NothingStarted
                // case expects.
                if (failure) {
                    try {
                        std::rethrow_exception(failure);
                    } catch (const std::exception& error) {
                        fallbackReason = error.what();
                    }
                }
                return Serving("fallback");
            });
    }

    // May be called once per test, as a second set_value on the same promise throws.
    void EndStart(Outcome outcome) { m_outcome.set_value(outcome); }

    // The front end that came, once a call that needs an answer has waited for it.
    RecordingFrontEnd* Arrived(FrontEnd& frontEnd) const {
        // The name itself is not wanted. The call returns once the front end has come, and after
        // that `serving` can be read without racing the start's thread.
        frontEnd.ViewerName();
        return serving;
    }

    RecordingFrontEnd* serving = nullptr;  // set on the start's thread; read once a call has waited for it
    std::string servedBy;
    std::string fallbackReason;

private:
    std::unique_ptr<FrontEnd> Serving(const char* by) {
        auto frontEnd = std::make_unique<RecordingFrontEnd>();
        // Ownership leaves with the return value, so this pointer is good only while the new owner
        // keeps the front end.
        serving = frontEnd.get();
        servedBy = by;
        return frontEnd;
    }

    std::promise<Outcome> m_outcome;
};

struct StartCase {
    const char* name;
    DeferredFrontEndTest::Outcome outcome;
    const char* servedBy;
    const char* reason;
};

class DeferredStartTest : public DeferredFrontEndTest, public testing::WithParamInterface<StartCase> {};

TEST_P(DeferredStartTest, ADialogMadeBeforeTheFrontEndCameShowsOnItWhatWasDoneToIt) {
    const StartCase& given = GetParam();
    const std::unique_ptr<DeferredFrontEnd> deferred = Deferred();
    RecordingTarget target;
    // The start is still blocked on the promise here, so these calls must return without waiting
    // and be remembered for later.
    const std::unique_ptr<DialogWindow> dialog = deferred->CreateDialogWindow(ScanDialog(), target);
    dialog->Show();
    dialog->SetItemText(kStatus, "Scanning 3 scripts ...");
    dialog->SetProgressRange(kBar, 0, 3);
    dialog->SetProgressPos(kBar, 2);
    deferred->BeginWaitCursor();
    EXPECT_FALSE(deferred->PeekMessage()) << "nothing waits while the front end starts";
    // Reading the pointer is no race at this point, because the start cannot reach Serving before
    // EndStart.
    EXPECT_EQ(serving, nullptr);

    EndStart(given.outcome);
    ASSERT_NE(Arrived(*deferred), nullptr);
    EXPECT_EQ(servedBy, given.servedBy);
    EXPECT_EQ(fallbackReason, given.reason);
    // The remembered state is found on the newcomer: the last text, a range up to 3 with position
    // 2, and one open wait cursor.
    EXPECT_TRUE(serving->dialog_.shown);
    EXPECT_EQ(serving->dialog_.texts[kStatus], "Scanning 3 scripts ...");
    EXPECT_EQ(serving->dialog_.upper, 3);
    EXPECT_EQ(serving->dialog_.position, 2);
    EXPECT_EQ(serving->waitCursorDepth, 1);

    // Once it has come, the dialog and the queue are its own.
    dialog->EnableItem(kCancel, false);
    EXPECT_FALSE(serving->dialog_.enabled[kCancel]);
    // The command is queued on the arrived front end, seen through the deferred one and pumped to
    // the target given at the dialog's creation, which then holds the single id 2.
    serving->events.emplace_back(RecordingFrontEnd::Event::Command, kCancel);
    ASSERT_TRUE(deferred->PeekMessage());
    EXPECT_TRUE(deferred->PumpMessage());
    EXPECT_EQ(target.commands, std::vector<int>{kCancel});
    deferred->EndWaitCursor();
    EXPECT_EQ(serving->waitCursorDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DeferredStartTest,
    testing::Values(StartCase{"Started", DeferredFrontEndTest::Outcome::Started, "made", ""},
                    StartCase{"NothingStarted", DeferredFrontEndTest::Outcome::NothingStarted, "fallback", ""},
                    StartCase{"StartFailed", DeferredFrontEndTest::Outcome::Failed, "fallback", "no module"}),
    [](const testing::TestParamInfo<StartCase>& testCase) { return testCase.param.name; });

TEST_F(DeferredFrontEndTest, ABoxWaitsForTheFrontEndAndIsItsOwn) {
    const std::unique_ptr<DeferredFrontEnd> deferred = Deferred();
    // The future has to be kept in a variable: a discarded one would block in its destructor on
    // this very statement, and MessageBox would find the start already ended.
    auto ended = std::async(std::launch::async, [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EndStart(Outcome::Started);
    });
    EXPECT_EQ(deferred->MessageBox("The scan is completed.", "Vexlor", 0), 1);
    ASSERT_NE(serving, nullptr);
    ASSERT_EQ(serving->boxes.size(), 1u);
    EXPECT_EQ(serving->boxes[0].text, "The scan is completed.");
}

TEST_F(DeferredFrontEndTest, AFrontEndThatNeverWasNeededIsStillMadeAndEnded) {
    {
        // The inner block destroys the deferred front end without any call that waits for it. That
        // servedBy is set afterwards shows that the destructor let the start run to its end.
        const std::unique_ptr<DeferredFrontEnd> deferred = Deferred();
        EndStart(Outcome::Started);
    }
    EXPECT_EQ(servedBy, "made");
}

}  // namespace
