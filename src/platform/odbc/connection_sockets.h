#pragma once

#include <vector>

namespace vexlor::odbc {

// The sockets a driver opened for one connection, told apart by comparing the process's open
// sockets before and after the connect. Shutting them down ends at once every wait of the driver on
// its server: a server that stopped answering answers no cancel request either. Internal to the
// odbc layer; a driver that reaches its data without a socket (a file) has none.
class ConnectionSockets {
public:
    struct Socket {
        int descriptor = -1;
        unsigned long long inode = 0;  // tells the socket from a later one on the same descriptor
    };

    // The process's open sockets now.
    static std::vector<Socket> Open();

    ConnectionSockets() = default;
    ConnectionSockets(const std::vector<Socket>& before, const std::vector<Socket>& after);

    // Whether the driver may be waiting on a server: it opened sockets, or its sockets cannot be told.
    bool MayReachAServer() const;
    // Shuts down (reading and writing) those that are still open; safe from any thread.
    void ShutDown() const noexcept;

private:
    std::vector<Socket> m_sockets;
};

}  // namespace vexlor::odbc
