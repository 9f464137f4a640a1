#pragma once

#include "platform/odbc/connection_sockets.h"
#include "platform/odbc/odbc_handle.h"

// The handles of one connection: an ODBC 3 environment and a connection handle on it, and the
// sockets the driver opened for it. Internal to the odbc layer.
struct OdbcConnection {
    OdbcConnection();

    OdbcHandle environment;
    OdbcHandle connection;
    ConnectionSockets sockets;
};
