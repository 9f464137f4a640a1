#pragma once

#include <chrono>
#include <utility>

namespace vexlor::desktop {

// Spaces out the desktop front end's looks at the toolkit's queue, which cost a round trip to the
// display server each: after a look that found the queue empty, it counts as empty until the
// interval has passed. Often enough for a click and a repaint to seem immediate, seldom enough that the
// run's pump before every script costs the scan nothing.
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
        m_idleDue = true;
    }
    // Whether idle processing is due: once after each look.
    bool TakeIdleDue() { return std::exchange(m_idleDue, false); }

private:
    bool m_seenEmpty = false;
    bool m_idleDue = true;
    Clock::time_point m_nextLook;
};

}  // namespace vexlor::desktop
