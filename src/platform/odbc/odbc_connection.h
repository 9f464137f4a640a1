#pragma once

#include "platform/odbc/connection_sockets.h"
#include "platform/odbc/odbc_handle.h"
#include "platform/odbc/odbc_watchdog.h"

namespace vexlor::odbc {

// The handles of one connection: an ODBC 3 environment and a connection handle on it, the sockets
// the driver opened for it, and the watchdog of its calls. Internal to the odbc layer.
struct OdbcConnection {
    OdbcConnection();

    OdbcHandle environment;
    OdbcHandle connection;
    ConnectionSockets sockets;
    OdbcWatchdog watchdog{sockets};  // last: stopped before the sockets and handles go
};

}  // namespace vexlor::odbc
