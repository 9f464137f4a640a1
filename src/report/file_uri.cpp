#include "report/file_uri.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vexlor::report {

namespace {

bool PassesUnencoded(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == ':';
}

std::string AbsoluteGenericPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    // Where the current folder cannot be had the path is used as it is.
    std::string generic = error ? path : absolute.generic_string();
    for (char& c : generic) {
        if (c == '\\') {
            c = '/';
        }
    }
    return generic;
}

}  // namespace

std::string FileUriOf(const std::string& path) {
    const std::string generic = AbsoluteGenericPath(path);
    // "//server/share" keeps its host; "/home" and "C:/" get the empty one.
    std::string uri = generic.starts_with("//") ? "file:" : generic.starts_with("/") ? "file://" : "file:///";
    for (const char c : generic) {
        const auto byte = static_cast<unsigned char>(c);
        if (PassesUnencoded(byte)) {
            uri += c;
        } else {
            char escape[4] = {};
            std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned>(byte));
            uri += escape;
        }
    }
    return uri;
}

}  // namespace vexlor::report
