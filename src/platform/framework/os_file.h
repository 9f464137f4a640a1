#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexlor::framework {

// Files reached by the program's single-byte paths, the way each platform opens them. Descriptors are
// the run-time library's; failures return -1 or false and leave the reason in errno.
struct OsFileStatus {
    bool isDirectory = false;
    bool isRegular = false;
    std::uint64_t size = 0;
};

enum class OsReadShare { Shared, Exclusive };

// Opens an existing file for reading; Exclusive keeps every other opener out while it is open.
int OsOpenForReading(const std::string& path, OsReadShare share);
// Opens an existing file to be read as bytes, without waiting for a FIFO's writer or waking a device, and
// keeping every other opener out where the system can.
int OsOpenBytesForReading(const std::string& path);
bool OsStatusOfPath(const std::string& path, OsFileStatus& status);
bool OsStatusOfFile(int descriptor, OsFileStatus& status);
// Reads up to size bytes at offset: the count read, 0 at the end of the file, -1 on failure.
long long OsReadAt(int descriptor, void* buffer, std::size_t size, std::uint64_t offset);
// Reads up to size bytes at the current position: the count read, 0 at the end, -1 on failure (an
// interrupted call is made again).
long long OsRead(int descriptor, void* buffer, std::size_t size);
// Writes up to size bytes: the count written, -1 on failure (an interrupted call is made again).
long long OsWrite(int descriptor, const void* buffer, std::size_t size);
// Cuts the open file to length 0.
bool OsTruncate(int descriptor);
// Closes the descriptor; false when the close reports a failure (an interrupted close counts as done).
bool OsClose(int descriptor);
// The system's own words for the last failure of these functions on this thread, without a closing full
// stop; empty where the system has none beyond errno's (POSIX, or a failure that was not the system's).
std::string OsLastFailureText();
// A path by which the same open file can be opened again by a library that takes a path.
std::string OsReopenPath(int descriptor, const std::string& path);

}  // namespace vexlor::framework
