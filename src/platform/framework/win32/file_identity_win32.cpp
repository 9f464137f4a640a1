/*
 * Builds the identity of a file from its volume serial number and file index, read through an open
 * handle, and for a path also from its absolute, upper-cased form. OfPath opens a handle just for
 * this query and closes it again. OfDescriptor borrows the handle that belongs to the descriptor,
 * so it leaves it open, and it sets no resolved path.
 */
#include <io.h>

#include <filesystem>
#include <system_error>

#include "platform/framework/file_identity.h"
#include "platform/framework/win32/ansi_text.h"
#include "platform/framework/win32/windows_api.h"

namespace vexlor::framework {

namespace {

// The volume and the file's index on it: one file whatever name led to it.
bool IdentityOfHandle(HANDLE handle, std::uint64_t& volume, std::uint64_t& index) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &information)) {
        return false;
    }
    volume = information.dwVolumeSerialNumber;
    index = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return true;
}

// The absolute path, upper-cased: Windows names differ in case alone name one file.
std::string ResolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(WideFromAnsi(path), error);
    std::wstring resolved = error ? WideFromAnsi(path) : absolute.lexically_normal().wstring();
    CharUpperBuffW(resolved.data(), static_cast<DWORD>(resolved.size()));
    return AnsiFromWideLossy(resolved);
}

}  // namespace

FileIdentity FileIdentity::OfPath(const std::string& path) {
    FileIdentity identity;
    if (path.empty()) {
        return identity;
    }
    // No access right is requested, as only the file's information is read, and every kind of
    // sharing is allowed. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
    const HANDLE handle =
        CreateFileW(WideFromAnsi(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    identity.m_exists = IdentityOfHandle(handle, identity.m_device, identity.m_inode);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
    // Set even when the open failed, so a path that names no file still has a resolved form.
    identity.m_resolvedPath = ResolvedPath(path);
    return identity;
}

FileIdentity FileIdentity::OfDescriptor(int fd) {
    FileIdentity identity;
    identity.m_exists =
        IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), identity.m_device, identity.m_inode);
    return identity;
}

}  // namespace vexlor::framework
