#pragma once

#include "platform/framework/event_serving_wait.h"

namespace vexlor::odbc {

class OdbcHandle;
class OdbcWatchdog;

// Bounds one driver call that may wait on the data source. While the guard lives, the connection's
// watchdog ends the call's wait when it outlasts the time-out (on a connection to a server: a driver
// that reads a file, such as SQLite's, is working rather than waiting, however long a large join
// takes it) or when a cancel or quit request arrives while it has waited a while (see
// interrupt_requests.h): it shuts the connection's sockets down and cancels the statement (SQLCancel,
// for drivers that wait on no socket). The call then returns, and RaiseEnding raises the reason.
// Internal to the odbc layer; one call at a time on a connection.
class OdbcCallGuard {
public:
    // statement: the statement handle to cancel, or null for a call on the connection alone.
    // timeoutSeconds 0: no time-out, only requests end the wait.
    OdbcCallGuard(const OdbcHandle* statement, OdbcWatchdog& watchdog, unsigned timeoutSeconds);
    ~OdbcCallGuard();
    OdbcCallGuard(const OdbcCallGuard&) = delete;
    OdbcCallGuard& operator=(const OdbcCallGuard&) = delete;

    // Once the call has returned: raises CDBException when the watchdog ended it, SQL state HYT00
    // for the time-out, HY008 for a request.
    void RaiseEnding() const;

private:
    OdbcWatchdog& m_watchdog;
    unsigned m_timeoutSeconds;
};

// Runs a driver call under a guard, serving the front end's events while it waits (a click on Cancel
// then counts as a request that ends the wait): its return code, or the watchdog's ending raised.
template <typename Call>
auto GuardedCall(const OdbcHandle* statement, OdbcWatchdog& watchdog, unsigned timeoutSeconds, Call&& call) {
    const OdbcCallGuard guard(statement, watchdog, timeoutSeconds);
    decltype(call()) result{};
    framework::RunServingEvents([&] { result = call(); });
    guard.RaiseEnding();
    return result;
}

}  // namespace vexlor::odbc
