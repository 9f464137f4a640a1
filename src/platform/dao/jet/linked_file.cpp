#include "platform/dao/jet/linked_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/dao/text/plain_text.h"

namespace dao::jet {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool IsWindowsAbsolute(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    return drive || path.starts_with("\\\\") || path.starts_with('/') || path.starts_with('\\');
}

std::optional<fs::path> FileInFolder(const fs::path& folder, const std::string& name) {
    if (IsFile(folder / name)) {
        return folder / name;
    }
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (SameAsciiLetters(entry->path().filename().string(), name) && IsFile(entry->path())) {
            return entry->path();
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindLinkedFile(const std::string& storedPath, const std::string& linkingDatabase) {
    if (storedPath.empty()) {
        return std::nullopt;
    }
    if (IsFile(storedPath)) {
        return storedPath;
    }
    std::error_code error;
    const fs::path folder = fs::absolute(linkingDatabase, error).parent_path();
    std::string portable = storedPath;
    std::replace(portable.begin(), portable.end(), '\\', '/');
    if (!IsWindowsAbsolute(storedPath) && IsFile(folder / portable)) {
        return (folder / portable).string();
    }
    const std::string fileName = fs::path(portable).filename().string();
    if (fileName.empty()) {
        return std::nullopt;
    }
    if (const auto found = FileInFolder(folder, fileName)) {
        return found->string();
    }
    return std::nullopt;
}

}  // namespace dao::jet
