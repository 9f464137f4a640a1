#pragma once

#include <string>
#include <vector>

namespace vexlor::framework {

// The one command-line text a Windows program receives, built from its words: the program's name as it
// is (quoted only when it holds a blank), every argument in double quotes, with the backslashes and
// quotes inside escaped so that the program's run-time library splits it back into the same words.
// {"notepad.exe", "C:\Vexlor.txt"} gives notepad.exe "C:\Vexlor.txt".
std::string WindowsCommandLine(const std::vector<std::string>& words);

}  // namespace vexlor::framework
