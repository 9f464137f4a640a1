/*
 * Works out which sockets a driver opened by listing the process's socket descriptors before and
 * after a connect and keeping the difference. ShutDown later walks that list and checks each
 * descriptor again before touching it. Outside Unix the list stays empty, so MayReachAServer
 * answers true for want of knowledge and ShutDown does nothing.
 */
#include "platform/odbc/connection_sockets.h"

#include <algorithm>

#if defined(__unix__)
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>
#endif

namespace vexlor::odbc {

namespace {

bool SameSocket(const ConnectionSockets::Socket& left, const ConnectionSockets::Socket& right) {
    return left.descriptor == right.descriptor && left.inode == right.inode;
}

}  // namespace

#if defined(__unix__)

std::vector<ConnectionSockets::Socket> ConnectionSockets::Open() {
    std::vector<Socket> sockets;
    std::error_code error;
    // With the error_code a folder that cannot be opened gives an empty range, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const int descriptor = std::stoi(name);
        struct stat status {};
        if (fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode)) {
            sockets.push_back(Socket{descriptor, static_cast<unsigned long long>(status.st_ino)});
        }
    }
    return sockets;
}

bool ConnectionSockets::MayReachAServer() const {
    return !m_sockets.empty();
}

void ConnectionSockets::ShutDown() const noexcept {
    for (const Socket& socket : m_sockets) {
        struct stat status {};
        // The driver may have closed the socket since and its number may be in use again: recorded
        // as descriptor 7 with inode 100, a 7 that now has inode 205 is left alone.
        if (fstat(socket.descriptor, &status) == 0 && S_ISSOCK(status.st_mode) &&
            static_cast<unsigned long long>(status.st_ino) == socket.inode) {
            // shutdown wakes a blocked read but leaves the descriptor open, so closing it remains
            // the driver's business.
            shutdown(socket.descriptor, SHUT_RDWR);
        }
    }
}

#else

// Elsewhere the driver's sockets are not known; the statement's cancel must end its wait.
std::vector<ConnectionSockets::Socket> ConnectionSockets::Open() {
    return {};
}

bool ConnectionSockets::MayReachAServer() const {
    return true;
}

void ConnectionSockets::ShutDown() const noexcept {
}

#endif

ConnectionSockets::ConnectionSockets(const std::vector<Socket>& before, const std::vector<Socket>& after) {
    for (const Socket& socket : after) {
        // Before {5/100} and after {5/100, 7/120} keeps 7/120; a 5/130 would be kept too, as the
        // differing inode marks a new socket on a reused number.
        if (std::none_of(before.begin(), before.end(), [&](const Socket& old) { return SameSocket(old, socket); })) {
            m_sockets.push_back(socket);
        }
    }
}

}  // namespace vexlor::odbc
