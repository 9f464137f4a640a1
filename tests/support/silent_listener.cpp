/*
 * Plays a server that accepts connections and then stays silent, and finds a port where nobody
 * answers. The constructor binds and listens before it starts the accepting thread. That thread
 * alone touches m_accepted until the destructor has joined it, so the list needs no lock.
 */
#include "support/silent_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace odbc_test {

namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// A TCP socket bound to 127.0.0.1 on a port the system chooses; its port goes to *port.
int BindLocalSocket(int* port) {
    const int socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) {
        ThrowSystemError("socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then writes the chosen port back into address,
    // which would otherwise still say 0.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(socketFd);
        ThrowSystemError("bind");
    }
    *port = ntohs(address.sin_port);
    return socketFd;
}

}  // namespace

SilentListener::SilentListener() {
    m_socket = BindLocalSocket(&m_port);
    if (listen(m_socket, 16) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        close(m_socket);
        ThrowSystemError("listen");
    }
    m_thread = std::jthread([this](std::stop_token stop) { AcceptUntil(stop); });
}

SilentListener::~SilentListener() {
    m_thread.request_stop();
    // Joining comes before closing, because the thread still uses m_socket and m_accepted until it
    // ends.
    m_thread.join();
    for (const int connection : m_accepted) {
        close(connection);
    }
    close(m_socket);
}

void SilentListener::AcceptUntil(std::stop_token stop) {
    constexpr int kPollMilliseconds = 50;
    while (!stop.stop_requested()) {
        pollfd waiting{m_socket, POLLIN, 0};
        // A stop request does not wake poll, so the time-out bounds how long the destructor waits:
        // about 50 ms.
        if (poll(&waiting, 1, kPollMilliseconds) > 0) {
            const int connection = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                // The connection is kept open, so the client sees silence and not a hang-up.
                m_accepted.push_back(connection);
            }
        }
    }
}

int UnusedLocalPort() {
    int port = 0;
    // The socket is bound but never listens, and closing it releases the port; nothing reserves
    // the number afterwards.
    close(BindLocalSocket(&port));
    return port;
}

}  // namespace odbc_test
