#include "platform/framework/file_identity.h"

namespace vexlor::framework {

// The same on every system: the identities where both files exist, else the resolved paths.
bool FileIdentity::IsSameFileAs(const FileIdentity& other) const {
    if (m_exists && other.m_exists) {
        return m_device == other.m_device && m_inode == other.m_inode;
    }
    return !m_resolvedPath.empty() && m_resolvedPath == other.m_resolvedPath;
}

}  // namespace vexlor::framework
