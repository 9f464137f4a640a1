#pragma once

#include <string>
#include <vector>

namespace vexlor::framework {

// Receives the command line parameter by parameter, flag character removed.
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    virtual void ParseParam(const std::string& param, bool isFlag, bool isLast) = 0;
    // Whether a raw parameter is a flag: it begins with a minus sign or a slash.
    virtual bool IsFlagParameter(const std::string& rawParam) const;
};

// Hands each parameter to the info object: flags lose their first character, the last is marked.
void DispatchCommandLine(const std::vector<std::string>& parameters, CCommandLineInfo& info);

}  // namespace vexlor::framework
