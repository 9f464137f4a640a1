#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vexlor::odbc {

class ConnectionSockets;

// The thread that watches the driver calls of one connection, one call at a time (see
// odbc_call_guard.h): it ends a call's wait when the call outlasts its time-out or when a cancel or
// quit request arrives while it has waited a while, by shutting the connection's sockets down and
// cancelling the statement. Started with the connection's first guarded call; stopped and joined when
// it is destroyed, which must come before the sockets and handles it touches go. Internal to the odbc
// layer.
class OdbcWatchdog {
public:
    enum class Ending { None, TimedOut, Interrupted };

    explicit OdbcWatchdog(const ConnectionSockets& sockets) : m_sockets(sockets) {}
    ~OdbcWatchdog();
    OdbcWatchdog(const OdbcWatchdog&) = delete;
    OdbcWatchdog& operator=(const OdbcWatchdog&) = delete;

    // statement: the driver's statement handle to cancel, or null for a call on the connection alone.
    // timeoutSeconds 0: no time-out, only requests end the wait.
    void Begin(void* statement, unsigned timeoutSeconds);
    // How the call ended; the statement is no longer touched once this returns.
    Ending End();

private:
    using Clock = std::chrono::steady_clock;

    struct Call {
        void* statement = nullptr;
        bool unbounded = false;
        Clock::time_point start;
        Clock::time_point deadline;
        unsigned requests = 0;  // the request count when the call began
    };

    void Watch();

    const ConnectionSockets& m_sockets;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_inCall = false;
    Call m_call;
    Ending m_ending = Ending::None;
    std::thread m_thread;  // started by the first Begin, under the mutex
};

}  // namespace vexlor::odbc
