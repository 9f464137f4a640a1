/*
 * Walks the raw parameters in order and passes them to the info object's virtual methods, which
 * decide what counts as a flag and what to do with it.
 */
#include "platform/framework/command_line_info.h"

namespace vexlor::framework {

bool CCommandLineInfo::IsFlagParameter(const std::string& rawParam) const {
    return !rawParam.empty() && (rawParam.front() == '-' || rawParam.front() == '/');
}

void DispatchCommandLine(const std::vector<std::string>& parameters, CCommandLineInfo& info) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& raw = parameters[i];
        const bool isFlag = info.IsFlagParameter(raw);
        // One character goes, no more: "--x" arrives as "-x", and a lone "-" as an empty flag.
        info.ParseParam(isFlag ? raw.substr(1) : raw, isFlag, i + 1 == parameters.size());
    }
}

}  // namespace vexlor::framework
