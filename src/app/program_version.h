#pragma once

#include <string>

namespace vexlor::app {

// What --version prints: the program's version, then the libraries it was built with, one per line.
std::string VersionText();
// The program's version alone, for example "1.4.0".
std::string ProgramVersion();

}  // namespace vexlor::app
