#include "platform/odbc/odbc_watchdog.h"

#include <sql.h>

#include "platform/framework/interrupt_requests.h"
#include "platform/odbc/connection_sockets.h"

namespace vexlor::odbc {

using framework::InterruptRequestCount;

namespace {

// How often the watchdog looks at the call in hand: the bound on how late it ends a wait.
constexpr auto kWatchInterval = std::chrono::milliseconds(100);
// A request ends only a call that has waited this long: a cancel that meets a quick read lets the
// scan stop cleanly after its script instead.
constexpr auto kLongWait = std::chrono::milliseconds(500);
// The watchdog gives the driver this long past the time-out, so a driver that enforces the time-out
// itself ends the call with its own diagnostics.
constexpr auto kDriverGrace = std::chrono::milliseconds(500);

}  // namespace

OdbcWatchdog::~OdbcWatchdog() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void OdbcWatchdog::Begin(void* statement, unsigned timeoutSeconds) {
    const std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    // A driver that reads a file, such as SQLite's, is working rather than waiting, however long a
    // large join takes it: only calls that may wait on a server have a time-out.
    m_call = Call{statement, timeoutSeconds == 0 || !m_sockets.MayReachAServer(), now,
                  now + std::chrono::seconds(timeoutSeconds) + kDriverGrace, InterruptRequestCount()};
    m_inCall = true;
    m_ending = Ending::None;
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { Watch(); });
    }
}

OdbcWatchdog::Ending OdbcWatchdog::End() {
    const std::lock_guard lock(m_mutex);
    m_inCall = false;
    return m_ending;
}

void OdbcWatchdog::Watch() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, kWatchInterval);
        if (!m_inCall || m_ending != Ending::None) {
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (InterruptRequestCount() != m_call.requests && now - m_call.start >= kLongWait) {
            m_ending = Ending::Interrupted;
        } else if (!m_call.unbounded && now >= m_call.deadline) {
            m_ending = Ending::TimedOut;
        } else {
            continue;
        }
        // Under the lock: the call's owner waits in End() until the cancel is through.
        m_sockets.ShutDown();
        if (m_call.statement != nullptr) {
            SQLCancel(m_call.statement);
        }
    }
}

}  // namespace vexlor::odbc
