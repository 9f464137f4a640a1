#pragma once

#include <optional>
#include <string>

namespace vexlor::scanner {

// The alias table as the attach classification sees it: one prepared query, re-run per attach text.
class AttachAliasLookup {
public:
    virtual ~AttachAliasLookup() = default;
    // Re-queries with the attach text as the parameter (unchanged). Returns the MODULE of the
    // single row reached when the record count is exactly 1, nullopt otherwise (or when MODULE is Null).
    // Database failures propagate as the engine's exception.
    virtual std::optional<std::string> FindModule(const std::string& attachName) = 0;
};

}  // namespace vexlor::scanner
