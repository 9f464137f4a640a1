#include "platform/framework/win32/command_line_text.h"

namespace vexlor::framework {

namespace {

void AppendQuoted(std::string& line, const std::string& word) {
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: there they are doubled.
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');  // before the closing quote
    line += '"';
}

}  // namespace

std::string WindowsCommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (i > 0) {
            line += ' ';
        }
        if (i == 0 && !word.empty() && word.find_first_of(" \t\"") == std::string::npos) {
            line += word;
        } else if (i == 0) {
            line += '"' + word + '"';  // a program's name holds no quotes; it is not escaped
        } else {
            AppendQuoted(line, word);
        }
    }
    return line;
}

}  // namespace vexlor::framework
