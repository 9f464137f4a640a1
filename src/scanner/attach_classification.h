#pragma once

#include "scanner/alias_lookup.h"
#include "scanner/script_cursor.h"

// Decides whether the ATTACH statement whose keyword the cursor has just passed attaches to
// Internet Explorer. Reads an optional opening parenthesis and the quoted target on the same line;
// a target between tildes must name "~IEXPLORE.EXE~" or "~IE4.EXE~" (raw), any other target is an
// alias that the lookup must map to "IEXPLORE.EXE" or "IE4.EXE" (mapped). On true, mapped tells which;
// on false it is left untouched. The cursor ends after the closing quote, or where reading the target
// failed. Lookup failures propagate.
bool ClassifyAttach(ScriptCursor& cursor, AttachAliasLookup& aliasQuery, bool& mapped);
