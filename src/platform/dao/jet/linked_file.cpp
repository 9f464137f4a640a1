/*
 * Works out where a linked file may be and finds the first place that holds a regular file.
 * LinkedFilePlaces builds the candidates from the stored path and the folder of the linking
 * database without touching the files themselves. FindLinkedFile tests them in order and, if none
 * fits, searches that folder with letter case ignored.
 */
#include "platform/dao/jet/linked_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/dao/text/plain_text.h"

namespace vexlor::dao::jet {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
    std::error_code error;
    // With an error code, a missing or unreachable path yields false instead of an exception.
    return fs::is_regular_file(path, error);
}

bool IsWindowsAbsolute(const std::string& path) {
    // The cast matters because isalpha is undefined for negative char values, which bytes above
    // 0x7F can be.
    const bool drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    return drive || path.starts_with("\\\\") || path.starts_with('/') || path.starts_with('\\');
}

// The file in the folder whose name equals this one but for the case of its letters.
std::optional<fs::path> FileInFolderIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    // An unreadable folder or an error on the way ends the search without a match. Directory order
    // is unspecified, so of two names differing only in case either may be found.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (SameAsciiLetters(entry->path().filename().string(), name) && IsFile(entry->path())) {
            return entry->path();
        }
    }
    return std::nullopt;
}

fs::path FolderOf(const std::string& linkingDatabase) {
    std::error_code error;
    // Made absolute first, since a bare file name has no parent folder.
    return fs::absolute(linkingDatabase, error).parent_path();
}

std::string PortablePath(const std::string& storedPath) {
    std::string portable = storedPath;
    std::replace(portable.begin(), portable.end(), '\\', '/');
    return portable;
}

}  // namespace

std::vector<std::string> LinkedFilePlaces(const std::string& storedPath, const std::string& linkingDatabase) {
    if (storedPath.empty()) {
        return {};
    }
    std::vector<std::string> places{storedPath};
    const fs::path folder = FolderOf(linkingDatabase);
    const std::string portable = PortablePath(storedPath);
    // With the database /srv/app/main.mdb, sub\x.mdb adds /srv/app/sub/x.mdb and then
    // /srv/app/x.mdb, while Z:\data\x.mdb adds only the latter.
    if (!IsWindowsAbsolute(storedPath)) {
        places.push_back((folder / portable).string());
    }
    const std::string fileName = fs::path(portable).filename().string();
    if (!fileName.empty()) {
        places.push_back((folder / fileName).string());
    }
    return places;
}

std::optional<std::string> FindLinkedFile(const std::string& storedPath, const std::string& linkingDatabase) {
    for (const std::string& place : LinkedFilePlaces(storedPath, linkingDatabase)) {
        if (IsFile(place)) {
            return place;
        }
    }
    const std::string fileName = fs::path(PortablePath(storedPath)).filename().string();
    // A path that ends in a separator names no file to search for.
    if (fileName.empty()) {
        return std::nullopt;
    }
    if (const auto found = FileInFolderIgnoringCase(FolderOf(linkingDatabase), fileName)) {
        return found->string();
    }
    return std::nullopt;
}

}  // namespace vexlor::dao::jet
