#pragma once

#include <string>
#include <vector>

namespace vexlor::mkmdb {

// One word of a manifest line. A quoted token keeps its blanks and has its escapes resolved; a file
// token (written @path or @"path") names a file whose bytes are the value.
struct ManifestToken {
    enum class Kind { Word, Quoted, File };
    Kind kind;
    std::string text;
};

// Splits one line into tokens. Blanks and tabs separate tokens; a # outside quotes starts a comment
// that runs to the end of the line. Quoted strings know the escapes \" \\ \t \r \n and \xHH.
// Throws std::invalid_argument with a short reason on a malformed line.
std::vector<ManifestToken> TokenizeManifestLine(const std::string& line);

}  // namespace vexlor::mkmdb
