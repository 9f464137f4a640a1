#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vexlor::framework {

// An argument the program cannot take in its single-byte texts. what() is the message for standard error;
// Utf8Message() the same in UTF-8, where a box that shows UTF-16 shows the name as the user typed it.
class ArgumentNotRepresentable : public std::runtime_error {
public:
    explicit ArgumentNotRepresentable(const std::string& message, std::string utf8Message = {})
        : std::runtime_error(message), m_utf8Message(std::move(utf8Message)) {
        if (m_utf8Message.empty()) {
            m_utf8Message = message;
        }
    }
    const std::string& Utf8Message() const { return m_utf8Message; }

private:
    std::string m_utf8Message;
};

// The command-line arguments after the program's name, in the program's single-byte texts. On
// Windows they are taken as UTF-16 from the system (what wmain receives) and converted to the ANSI
// code page, which libmdb's fopen takes; an argument with a character that code page lacks is refused
// with ArgumentNotRepresentable rather than changed into another name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace vexlor::framework
