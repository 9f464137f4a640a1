#pragma once

#include <thread>
#include <vector>

namespace odbc_test {

// A TCP listener on 127.0.0.1 that accepts every connection and never sends a byte: a server
// that takes the call and then leaves the client waiting.
class SilentListener {
public:
    SilentListener();   // listens on a free port; throws std::system_error when it cannot
    ~SilentListener();  // stops listening and hangs up every accepted connection
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return m_port; }

private:
    void AcceptUntil(std::stop_token stop);

    int m_socket = -1;
    int m_port = 0;
    std::vector<int> m_accepted;
    std::jthread m_thread;
};

// A port on 127.0.0.1 where nothing listens: a server that is down.
int UnusedLocalPort();

}  // namespace odbc_test
