#include "database/schema_name.h"

#include <cstddef>
#include <string_view>

namespace vexlor::database {

namespace {

// The white space the schema file's decoding knows: space, tab, line feed, vertical tab, form feed,
// carriage return.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

bool IsUnquotedNameChar(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '$' ||
           ch == '#' || ch == '@' || byte >= 0x80;
}

// The character that closes a part quoted with opener, or 0 when opener quotes nothing.
char CloserOf(char opener) {
    switch (opener) {
    case '"':
        return '"';
    case '[':
        return ']';
    case '`':
        return '`';
    default:
        return '\0';
    }
}

// The position after the quoted part that starts at start, or npos when the closer is missing or a
// zero byte comes first. A doubled closer stands for itself and goes on.
std::size_t QuotedPartEnd(std::string_view name, std::size_t start, char closer) {
    for (std::size_t at = start + 1; at < name.size(); ++at) {
        if (name[at] == '\0') {
            return std::string_view::npos;
        }
        if (name[at] == closer) {
            if (at + 1 < name.size() && name[at + 1] == closer) {
                ++at;
                continue;
            }
            return at + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool IsQueryableSchemaName(const std::string& schemaName) {
    std::string_view name(schemaName);
    const std::size_t first = name.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return true;
    }
    name = name.substr(first, name.find_last_not_of(kWhiteSpace) - first + 1);
    std::size_t at = 0;
    while (true) {
        if (at < name.size()) {
            if (const char closer = CloserOf(name[at]); closer != '\0') {
                at = QuotedPartEnd(name, at, closer);
                if (at == std::string_view::npos) {
                    return false;
                }
            } else {
                while (at < name.size() && IsUnquotedNameChar(name[at])) {
                    ++at;
                }
            }
        }
        if (at == name.size()) {
            return true;
        }
        if (name[at] != '.') {
            return false;
        }
        ++at;
    }
}

}  // namespace vexlor::database
