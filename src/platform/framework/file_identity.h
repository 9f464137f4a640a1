#pragma once

#include <cstdint>
#include <string>

struct stat;

namespace vexlor::framework {

// What a path names on disk, for telling whether two names are one file: the device and inode of a
// file that exists (so that hard links, symbolic links and other spellings of its path agree), else
// the path made absolute with its symbolic links resolved as far as they exist.
class FileIdentity {
public:
    static FileIdentity OfPath(const std::string& path);
    // The file behind an open descriptor.
    static FileIdentity OfDescriptor(int fd);

    bool Exists() const { return m_exists; }
    // Both exist and are one file, or neither has to exist and they resolve to one path.
    bool IsSameFileAs(const FileIdentity& other) const;

private:
    // A file that exists when info is given, else one that does not.
    static FileIdentity FromStat(const struct stat* info);

    bool m_exists = false;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::string m_resolvedPath;  // empty for a descriptor
};

}  // namespace vexlor::framework
