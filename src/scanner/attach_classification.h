#pragma once

#include <string>
#include <string_view>

#include "scanner/alias_lookup.h"
#include "scanner/script_cursor.h"

namespace vexlor::scanner {

// What a mapped Internet Explorer attach names: the attach text and the module the alias table gives it.
struct MappedAttachTarget {
    std::string_view alias;  // views the script text
    std::string module;
};

// Decides whether the ATTACH statement whose keyword the cursor has just passed attaches to
// Internet Explorer. Reads an optional opening parenthesis and the quoted target on the same line;
// a target between tildes must name "~IEXPLORE.EXE~" or "~IE4.EXE~" (raw), any other target is an
// alias that the lookup must map to "IEXPLORE.EXE" or "IE4.EXE" (mapped). On true, mapped tells which,
// and a mapped attach fills mappedTarget when one is given; on false both are left untouched. The
// cursor ends after the closing quote, or where reading the target failed. Lookup failures propagate.
bool ClassifyAttach(ScriptCursor& cursor, AttachAliasLookup& aliasQuery, bool& mapped,
                    MappedAttachTarget* mappedTarget = nullptr);

}  // namespace vexlor::scanner
