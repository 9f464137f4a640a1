#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/framework/file_exception.h"

namespace vexlor::framework {

// The whole contents of a small input file read as raw bytes: only a regular file of at most maxSize bytes
// is read (anything else is refused at once, never waited on, a larger file unread). Nothing when it cannot
// be opened or is larger, the cause then in failure; a failure of the read itself throws CFileException.
std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t maxSize, CFileException& failure);

// An input file read as raw bytes: only a regular file is opened (a folder, a pipe, a device or a
// socket is refused at once, without waiting). Open reports failure by its result; later failures throw.
class CFile {
public:
    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False when the file cannot be opened; the cause goes to *error when given.
    bool Open(const std::string& path, CFileException* error = nullptr);
    std::uint64_t GetLength() const;
    // Reads up to count bytes; returns how many were read.
    std::size_t Read(void* buffer, std::size_t count);
    void Close();

private:
    std::string m_strPath;
    int m_fd = -1;
};

}  // namespace vexlor::framework
