/*
 * Ties one driver call to the connection's watchdog: the constructor starts the watch and the
 * destructor ends it. RaiseEnding, called between the two once the driver has returned, turns the
 * watchdog's verdict into an exception.
 */
#include "platform/odbc/odbc_call_guard.h"

#include "platform/framework/text_format.h"
#include "platform/odbc/odbc_exception.h"
#include "platform/odbc/odbc_handle.h"
#include "platform/odbc/odbc_watchdog.h"

namespace vexlor::odbc {

using framework::FormatText;

OdbcCallGuard::OdbcCallGuard(const OdbcHandle* statement, OdbcWatchdog& watchdog, unsigned timeoutSeconds)
    : m_watchdog(watchdog), m_timeoutSeconds(timeoutSeconds) {
    m_watchdog.Begin(statement != nullptr ? statement->Get() : nullptr, timeoutSeconds);
}

OdbcCallGuard::~OdbcCallGuard() {
    m_watchdog.End();
}

void OdbcCallGuard::RaiseEnding() const {
    // End runs here to learn the verdict and again in the destructor, which also covers a call
    // that threw before reaching this point. With any other ending this returns normally and the
    // driver's own return code counts.
    const OdbcWatchdog::Ending ending = m_watchdog.End();
    if (ending == OdbcWatchdog::Ending::TimedOut) {
        throw CDBException::Program("HYT00",
                                    FormatText("The data source did not answer within %u seconds.", m_timeoutSeconds));
    }
    if (ending == OdbcWatchdog::Ending::Interrupted) {
        throw CDBException::Program("HY008", "The wait for the data source was cancelled by a cancel or quit request.");
    }
}

}  // namespace vexlor::odbc
