#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexlor::dao::jet {

// The file a linked table's stored path leads to. The path is often a Windows path (Z:\data\x.mdb)
// or a relative one; it is tried as given, then relative to the folder of the linking database, then
// its file name alone in that folder (also with the letters' case differing, as Windows ignores it).
std::optional<std::string> FindLinkedFile(const std::string& storedPath, const std::string& linkingDatabase);

// The places FindLinkedFile looks at, in its order (its search of the folder with the case of the
// letters ignored aside): where such a file is, or would be found if it were created.
std::vector<std::string> LinkedFilePlaces(const std::string& storedPath, const std::string& linkingDatabase);

}  // namespace vexlor::dao::jet
