/*
 * Scans a manifest line once from left to right. One position is passed by reference through the
 * helpers, and each leaves it just past what it consumed. TokenizeManifestLine picks the helper
 * from a token's first character, then checks that the token really ended there. Malformed input
 * surfaces as std::invalid_argument with a reason but no line number, because the line's place in
 * the manifest is not known here.
 */
#include "tools/mkmdb/manifest_tokens.h"

#include <stdexcept>

namespace vexlor::mkmdb {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    throw std::invalid_argument("\\x needs two hexadecimal digits");
}

// Expects pos just after the backslash and moves it past the whole escape, so ReadQuoted never
// sees an escaped quote as the closing one.
char Escape(const std::string& line, std::size_t& pos) {
    if (pos >= line.size()) {
        throw std::invalid_argument("a backslash ends the line");
    }
    const char c = line[pos++];
    switch (c) {
    case '"':
    case '\\':
        return c;
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'n':
        return '\n';
    case 'x': {
        if (pos + 2 > line.size()) {
            throw std::invalid_argument("\\x needs two hexadecimal digits");
        }
        // \x41 gives 4 * 16 + 1 = 65, the letter A; a third digit would be ordinary text.
        const int value = HexDigit(line[pos]) * 16 + HexDigit(line[pos + 1]);
        pos += 2;
        return static_cast<char>(value);
    }
    default:
        throw std::invalid_argument(std::string("unknown escape \\") + c);
    }
}

// Reads a quoted string whose opening quote is at pos; leaves pos after the closing quote.
std::string ReadQuoted(const std::string& line, std::size_t& pos) {
    std::string text;
    ++pos;
    while (true) {
        if (pos >= line.size()) {
            throw std::invalid_argument("a quoted text is not closed");
        }
        const char c = line[pos++];
        if (c == '"') {
            return text;
        }
        text.push_back(c == '\\' ? Escape(line, pos) : c);
    }
}

std::string ReadWord(const std::string& line, std::size_t& pos) {
    const std::size_t start = pos;
    // A # does not end a word, so a#b is one token, while a quote stops the scan and is then
    // rejected by the separator check.
    while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '"') {
        ++pos;
    }
    return line.substr(start, pos - start);
}

}  // namespace

std::vector<ManifestToken> TokenizeManifestLine(const std::string& line) {
    std::vector<ManifestToken> tokens;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && IsBlank(line[pos])) {
            ++pos;
        }
        if (pos >= line.size() || line[pos] == '#') {
            return tokens;
        }
        if (line[pos] == '"') {
            tokens.push_back({ManifestToken::Kind::Quoted, ReadQuoted(line, pos)});
        } else if (line[pos] == '@') {
            ++pos;
            const bool quoted = pos < line.size() && line[pos] == '"';
            std::string path = quoted ? ReadQuoted(line, pos) : ReadWord(line, pos);
            // Both a lone @ and @"" end up here, whereas a plain "" is a valid, empty quoted
            // token.
            if (path.empty()) {
                throw std::invalid_argument("@ needs a file name");
            }
            tokens.push_back({ManifestToken::Kind::File, std::move(path)});
        } else {
            tokens.push_back({ManifestToken::Kind::Word, ReadWord(line, pos)});
        }
        // "a"b is refused, but "a"#note passes because a comment may follow directly.
        if (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '#') {
            throw std::invalid_argument("tokens must be separated by blanks");
        }
    }
}

}  // namespace vexlor::mkmdb
