#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexlor::scanner {

// What the scanner found on one line of a script.
enum class FindingKind { RawAttach, MappedAttach, SuspectStatement };

// One finding, as the scanner reports it. The texts view the script's source, the suspect list and the
// alias lookup's answer: they are valid only during the call that hands the finding over.
struct Finding {
    FindingKind kind = FindingKind::RawAttach;
    std::int32_t lineNumber = 0;
    std::string_view storedLine;  // the statement's line from its first character, line end left out
    std::string_view keyword;     // a suspect statement: its name as the suspect list holds it
    std::string_view alias;       // a mapped attach: the attach text ...
    std::string_view module;      // ... and the module the alias table maps it to
};

// Receives what the scanner finds, script by script and in source order. Failures of a sink propagate
// out of the scan.
class FindingSink {
public:
    virtual ~FindingSink() = default;
    // Before anything of the script; the name stays valid until the next script begins.
    virtual void BeginScript(const std::string& name) = 0;
    virtual void AddFinding(const Finding& finding) = 0;
};

}  // namespace vexlor::scanner
