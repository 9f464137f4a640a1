#pragma once

#include <string>

namespace vexlor::report {

// The file: URI of a path, made absolute against the current folder: "file:///home/a/x.mdb",
// "file:///C:/Data/x.mdb", "file://server/share/x.mdb". Bytes other than letters, digits, "-._~/:" are
// percent-encoded, so the path's bytes pass unchanged.
std::string FileUriOf(const std::string& path);

}  // namespace vexlor::report
