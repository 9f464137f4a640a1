#pragma once

#include <chrono>

namespace vexlor::desktop {

// Spaces out the front end's looks at the thread's message queue, each of which is a call to the window
// system's server under Wine: after a look that found the queue empty, it counts as empty until the
// interval has passed. Often enough for a click and a repaint to seem immediate, seldom enough that the
// run's look before every script costs the scan nothing.
class QueueLookThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kInterval = std::chrono::milliseconds(5);

    // Whether the queue counts as empty without looking.
    bool SeenEmptyJustNow() const { return m_seenEmpty && Clock::now() < m_nextLook; }
    // What a look found.
    void Record(bool pending) {
        m_seenEmpty = !pending;
        m_nextLook = Clock::now() + kInterval;
    }
    // The next question looks: something was put in the queue.
    void Forget() { m_seenEmpty = false; }

private:
    bool m_seenEmpty = false;
    Clock::time_point m_nextLook;
};

}  // namespace vexlor::desktop
