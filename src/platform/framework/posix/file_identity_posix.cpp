/*
 * Builds a file's identity from the device and inode numbers that the system reports, which
 * together tell one existing file from another. OfPath and OfDescriptor both go through FromStat;
 * only OfPath also records a resolved path.
 */
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/framework/file_identity.h"

namespace vexlor::framework {

namespace {

std::string ResolvedPath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error) {
        return path;
    }
    // Resolves links in the part of the path that exists and normalizes the rest, so a file not
    // yet created still gets a path.
    const auto resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal().string() : resolved.string();
}

}  // namespace

FileIdentity FileIdentity::OfPath(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link and its target get the same numbers.
    FileIdentity identity = FromStat(!path.empty() && ::stat(path.c_str(), &info) == 0 ? &info : nullptr);
    identity.m_resolvedPath = path.empty() ? std::string() : ResolvedPath(path);
    return identity;
}

FileIdentity FileIdentity::OfDescriptor(int fd) {
    struct stat info {};
    return FromStat(::fstat(fd, &info) == 0 ? &info : nullptr);
}

FileIdentity FileIdentity::FromStat(const struct stat* info) {
    FileIdentity identity;
    if (info != nullptr) {
        identity.m_exists = true;
        identity.m_device = static_cast<std::uint64_t>(info->st_dev);
        identity.m_inode = static_cast<std::uint64_t>(info->st_ino);
    }
    return identity;
}

}  // namespace vexlor::framework
