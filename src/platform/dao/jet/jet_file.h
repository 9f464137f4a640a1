#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dao/core/engine_error.h"

namespace vexlor::dao::jet {

enum class JetVersion { Jet3, Jet4 };

// What page 0 says about the file.
struct JetHeader {
    JetVersion version = JetVersion::Jet4;
    std::size_t pageSize = 4096;
    int codePage = 1252;            // of Jet3 texts
    std::uint32_t databaseKey = 0;  // not 0: the pages are RC4-encrypted with it
};

// A Jet file opened read-only, checked before any library reads it, with our own page access (used
// for the long values and for checks). The descriptor stays open while the object lives, so every
// reader sees the same file even when it is replaced on disk.
class JetFile {
public:
    // Throws EngineError: 3024 not found, 3051 cannot be opened, 3343 not a Jet3 or Jet4 database.
    static std::shared_ptr<const JetFile> Open(const std::string& path);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    const std::string& Path() const { return m_path; }
    const JetHeader& Header() const { return m_header; }
    std::uint32_t PageCount() const { return m_pageCount; }
    // A path by which the same open file can be opened again (on Linux the descriptor's entry in /proc).
    std::string ReopenPath() const;

    // Reads and decrypts one page into buffer (resized to the page size); a page outside the file
    // is damage.
    void ReadPage(std::uint32_t page, std::vector<std::uint8_t>& buffer) const;
    // Reads length bytes at offset in a page (only those, unless the page must be decrypted whole).
    void ReadBytes(std::uint32_t page, std::size_t offset, std::size_t length, std::vector<std::uint8_t>& buffer) const;
    EngineError Damaged(const std::string& what) const;

private:
    JetFile(std::string path, int descriptor);
    void ReadAt(std::uint64_t position, std::size_t length, std::vector<std::uint8_t>& buffer) const;
    void ReadHeader(std::uint64_t fileSize);

    std::string m_path;
    int m_descriptor;
    JetHeader m_header;
    std::uint32_t m_pageCount = 0;
};

// Little-endian reads from a page; the caller checks the bounds.
inline std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

}  // namespace vexlor::dao::jet
