/*
 * Opens a database file, checks and decrypts the start of its first page, then serves whole pages
 * or byte ranges by page number. Open checks the path, opens a descriptor, checks that descriptor
 * again and runs ReadHeader, which sets the page size, key and page count that later reads depend
 * on. ReadPage and ReadBytes test their page against that count and go through ReadAt to
 * ReadFully, the loop that gathers the bytes. The reading methods are const and leave those fields
 * as ReadHeader set them.
 */
#include "platform/dao/jet/jet_file.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/jet/rc4.h"
#include "platform/framework/os_file.h"
#include "platform/framework/os_file_errors.h"

namespace vexlor::dao::jet {

using framework::FailureReason;
using framework::OsFileStatus;
using framework::OsOpenForReading;
using framework::OsReadAt;
using framework::OsReadShare;
using framework::OsReopenPath;
using framework::OsStatusOfFile;
using framework::OsStatusOfPath;
namespace {

constexpr std::size_t kJet3PageSize = 2048;
constexpr std::size_t kJet4PageSize = 4096;
constexpr std::array<std::uint8_t, 4> kHeaderKey = {0xC7, 0xDA, 0x39, 0x6B};
// Four bytes, fifteen characters and the zero make 20 bytes (0x00 to 0x13), so the version byte at
// 0x14 comes right after them.
constexpr char kSignature[] = "\x00\x01\x00\x00Standard Jet DB";  // the terminating zero is part of it

// Reads exactly size bytes at offset; false when the file ends first.
bool ReadFully(int descriptor, std::uint8_t* buffer, std::size_t size, std::uint64_t offset, int& error) {
    std::size_t done = 0;
    while (done < size) {
        const long long got = OsReadAt(descriptor, buffer + done, size - done, offset + done);
        // A signal can interrupt a read before it delivers anything; the same range is then asked
        // for again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Zero stands for the end of the file, any other value for a failed read; callers pick
            // their error by it.
            error = got < 0 ? errno : 0;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

EngineError NotAFile(const std::string& path, const OsFileStatus& status) {
    return errors::Raise(errors::kCannotOpenFile, {path, status.isDirectory ? "it is a folder" : "it is not a file"});
}

}  // namespace

std::shared_ptr<const JetFile> JetFile::Open(const std::string& path) {
    OsFileStatus status;
    if (path.empty() || !OsStatusOfPath(path, status)) {
        // The empty path is tested first because no call was made for it, so errno would be stale.
        if (path.empty() || errno == ENOENT || errno == ENOTDIR) {
            throw errors::Raise(errors::kFileNotFound, {path});
        }
        throw errors::Raise(errors::kCannotOpenFile, {path, FailureReason(errno)});
    }
    // Tested before opening, since opening a FIFO for reading can block until a writer appears.
    if (!status.isRegular) {
        throw NotAFile(path, status);
    }
    const int descriptor = OsOpenForReading(path, OsReadShare::Shared);
    if (descriptor < 0) {
        throw errors::Raise(errors::kCannotOpenFile, {path, FailureReason(errno)});
    }
    // From here the object owns the descriptor, so each throw below closes it through the
    // destructor. The constructor is private, which rules out make_shared.
    std::shared_ptr<JetFile> file(new JetFile(path, descriptor));
    if (!OsStatusOfFile(descriptor, status)) {
        throw errors::Raise(errors::kDiskError, {path, FailureReason(errno)});
    }
    // What was opened counts: the path may name something else since it was looked at (a FIFO).
    if (!status.isRegular) {
        throw NotAFile(path, status);
    }
    file->ReadHeader(status.size);
    return file;
}

JetFile::JetFile(std::string path, int descriptor) : m_path(std::move(path)), m_descriptor(descriptor) {
}

JetFile::~JetFile() {
    close(m_descriptor);
}

void JetFile::ReadHeader(std::uint64_t fileSize) {
    // Room for the larger page size, but only the first 2048 bytes are read, as the version is not
    // known yet; the fields used below all lie within them.
    std::vector<std::uint8_t> page(kJet4PageSize);
    int error = 0;
    if (fileSize < kJet3PageSize || !ReadFully(m_descriptor, page.data(), kJet3PageSize, 0, error)) {
        // A file that is too small leaves error at 0 and counts as an unrecognized format, not as
        // a disk error.
        if (error != 0) {
            throw errors::Raise(errors::kDiskError, {m_path, FailureReason(error)});
        }
        throw errors::Raise(errors::kUnrecognizedFormat, {m_path});
    }
    if (std::memcmp(page.data(), kSignature, sizeof kSignature) != 0 || page[0x14] > 1) {
        throw errors::Raise(errors::kUnrecognizedFormat, {m_path});
    }
    m_header.version = page[0x14] == 0 ? JetVersion::Jet3 : JetVersion::Jet4;
    m_header.pageSize = m_header.version == JetVersion::Jet3 ? kJet3PageSize : kJet4PageSize;
    // A Jet4 file of 2048 to 4095 bytes gets past the first size test and is refused here, so an
    // opened file has at least one page.
    if (fileSize < m_header.pageSize) {
        throw errors::Raise(errors::kUnrecognizedFormat, {m_path});
    }
    const std::size_t encryptedLength = m_header.version == JetVersion::Jet3 ? 126 : 128;
    // Decrypts in place from 0x18 on. The code page and the key lie in this range and must be read
    // after it; the version byte lies before it and could be read earlier.
    Rc4Apply(kHeaderKey, std::span(page).subspan(0x18, encryptedLength));
    m_header.codePage = ReadU16(page, 0x3C);
    m_header.databaseKey = ReadU32(page, 0x3E);
    // A partial last page is not counted: 10000 bytes with pages of 4096 give 2 pages. The count
    // is capped at what 32 bits hold.
    const std::uint64_t pages = fileSize / m_header.pageSize;
    m_pageCount = pages > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(pages);
}

std::string JetFile::ReopenPath() const {
    return OsReopenPath(m_descriptor, m_path);
}

void JetFile::ReadPage(std::uint32_t page, std::vector<std::uint8_t>& buffer) const {
    if (page >= m_pageCount) {
        throw Damaged("page " + std::to_string(page) + " lies beyond the end of the file");
    }
    ReadAt(std::uint64_t{page} * m_header.pageSize, m_header.pageSize, buffer);
    if (m_header.databaseKey != 0 && page != 0) {
        // Each page has its own key, the database key XOR the page number, taken low byte first:
        // key 0x12345678 and page 3 give 0x1234567B, so the bytes 7B 56 34 12. Page 0 is left as
        // read.
        const std::uint32_t key = m_header.databaseKey ^ page;
        const std::array<std::uint8_t, 4> keyBytes = {
            static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key >> 16),
            static_cast<std::uint8_t>(key >> 24)};
        Rc4Apply(keyBytes, buffer);
    }
}

void JetFile::ReadBytes(std::uint32_t page, std::size_t offset, std::size_t length,
                        std::vector<std::uint8_t>& buffer) const {
    if (page >= m_pageCount || offset + length > m_header.pageSize) {
        throw Damaged("a value lies outside its page");
    }
    if (m_header.databaseKey != 0) {
        // The RC4 key stream starts at the first byte of the page, so a range inside it can only
        // be decrypted along with all that precedes it. The page is then cut down to the range.
        ReadPage(page, buffer);
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
        buffer.resize(length);
        return;
    }
    ReadAt(std::uint64_t{page} * m_header.pageSize + offset, length, buffer);
}

void JetFile::ReadAt(std::uint64_t position, std::size_t length, std::vector<std::uint8_t>& buffer) const {
    buffer.resize(length);
    int error = 0;
    // The page count dates from opening, so a file cut short later passes the callers' checks and
    // is noticed only here, with error 0.
    if (!ReadFully(m_descriptor, buffer.data(), length, position, error)) {
        throw errors::Raise(errors::kDiskError,
                            {m_path, error != 0 ? FailureReason(error) : "the file became shorter"});
    }
}

// Builds the error without throwing it; the caller writes the throw.
EngineError JetFile::Damaged(const std::string& what) const {
    return errors::Raise(errors::kDamagedFile, {m_path, what});
}

}  // namespace vexlor::dao::jet
