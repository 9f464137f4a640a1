#pragma once

#include <string>
#include <vector>

// The command that opens the report on the desktop: the viewer setting split into words, or the
// desktop's opener when the setting is empty; the report path is always one last argument.
std::vector<std::string> ViewerCommand(const std::string& viewerSetting, const std::string& reportPath);
