#include "platform/odbc/odbc_call_guard.h"

#include <sql.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/framework/interrupt_requests.h"
#include "platform/framework/text_format.h"
#include "platform/odbc/connection_sockets.h"
#include "platform/odbc/odbc_exception.h"
#include "platform/odbc/odbc_handle.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often the watchdog looks at the call in hand: the bound on how late it ends a wait.
constexpr auto kWatchInterval = std::chrono::milliseconds(100);
// A request ends only a call that has waited this long: a cancel that meets a quick read lets the
// scan stop cleanly after its script instead.
constexpr auto kLongWait = std::chrono::milliseconds(500);
// The watchdog gives the driver this long past the time-out, so a driver that enforces the time-out
// itself ends the call with its own diagnostics.
constexpr auto kDriverGrace = std::chrono::milliseconds(500);

enum class Ending { None, TimedOut, Interrupted };

// The one watchdog thread of the process, started with the first guarded call.
class Watchdog {
public:
    static Watchdog& Get() {
        static Watchdog watchdog;
        return watchdog;
    }

    ~Watchdog() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Begin(void* statement, const ConnectionSockets& sockets, unsigned timeoutSeconds) {
        const std::lock_guard lock(m_mutex);
        const Clock::time_point now = Clock::now();
        m_call = Call{statement,
                      &sockets,
                      timeoutSeconds == 0 || !sockets.MayReachAServer(),
                      now,
                      now + std::chrono::seconds(timeoutSeconds) + kDriverGrace,
                      InterruptRequestCount()};
        m_inCall = true;
        m_ending = Ending::None;
    }

    // How the call ended; the statement is no longer touched once this returns.
    Ending End() {
        const std::lock_guard lock(m_mutex);
        m_inCall = false;
        return m_ending;
    }

private:
    struct Call {
        void* statement = nullptr;
        const ConnectionSockets* sockets = nullptr;
        bool unbounded = false;
        Clock::time_point start;
        Clock::time_point deadline;
        unsigned requests = 0;  // the request count when the call began
    };

    Watchdog() : m_thread([this] { Watch(); }) {}

    void Watch() {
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
            m_call.sockets->ShutDown();
            if (m_call.statement != nullptr) {
                SQLCancel(m_call.statement);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_inCall = false;
    Call m_call;
    Ending m_ending = Ending::None;
    std::thread m_thread;  // last: starts once the rest is built
};

}  // namespace

OdbcCallGuard::OdbcCallGuard(const OdbcHandle* statement, const ConnectionSockets& sockets, unsigned timeoutSeconds)
    : m_timeoutSeconds(timeoutSeconds) {
    Watchdog::Get().Begin(statement != nullptr ? statement->Get() : nullptr, sockets, timeoutSeconds);
}

OdbcCallGuard::~OdbcCallGuard() {
    Watchdog::Get().End();
}

void OdbcCallGuard::RaiseEnding() const {
    const Ending ending = Watchdog::Get().End();
    if (ending == Ending::TimedOut) {
        throw CDBException::Program("HYT00",
                                    FormatText("The data source did not answer within %u seconds.", m_timeoutSeconds));
    }
    if (ending == Ending::Interrupted) {
        throw CDBException::Program("HY008", "The wait for the data source was cancelled by a cancel or quit request.");
    }
}
