#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vexlor::framework {

// An argument the program cannot take in its single-byte texts.
class ArgumentNotRepresentable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command-line arguments after the program's name, in the program's single-byte texts. On
// Windows they are taken as UTF-16 from the system (what wmain receives) and converted to the ANSI
// code page, which libmdb's fopen takes; an argument with a character that code page lacks is refused
// with ArgumentNotRepresentable rather than changed into another name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace vexlor::framework
