/*
 * Serves a front end's events by polling, with a 10 ms pause between rounds. PumpOnce does a
 * single round, and the other functions repeat it until a condition, a quit request or a deadline
 * ends the loop.
 */
#include "gui/pumping.h"

#include <thread>

using namespace vexlor::framework;

namespace gui_test {

namespace {

constexpr milliseconds kPause(10);

}  // namespace

bool PumpOnce(FrontEnd& frontEnd) {
    while (frontEnd.PeekMessage()) {
        if (!frontEnd.PumpMessage()) {
            // Returns at once, so later messages and the idle work wait for the next call.
            return false;
        }
    }
    for (long count = 0; frontEnd.OnIdle(count); ++count) {
    }
    return true;
}

bool PumpUntil(FrontEnd& frontEnd, const std::function<bool()>& condition, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The result is ignored, so a quit request is consumed here without ending the wait. The
        // condition is checked before the deadline, so even a zero timeout gives it one chance.
        PumpOnce(frontEnd);
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPause);
    }
}

bool PumpUntilQuit(FrontEnd& frontEnd, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (PumpOnce(frontEnd)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPause);
    }
    return true;
}

void PumpFor(FrontEnd& frontEnd, milliseconds duration) {
    // The condition never holds, so the pumping lasts the full duration.
    PumpUntil(
        frontEnd, [] { return false; }, duration);
}

}  // namespace gui_test
