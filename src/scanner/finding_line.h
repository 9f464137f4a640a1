#pragma once

#include <string>

#include "platform/framework/text_output.h"
#include "scanner/scan_state.h"
#include "scanner/script_cursor.h"

// Writes one finding: the line number of the cursor in five columns, a blank, four more blanks when
// indented, and the text from the cursor to the end of its line. The cursor is moved past that line.
// The first finding of a script is preceded by an empty line and "Script '<name>'", which clears
// headerPending and counts the script in counters.ScriptsWithSuspectAttach.
void WriteFinding(ScriptCursor& cursor, const std::string& scriptName, TextOutput& report, bool& headerPending,
                  bool indent, ScanCounterSet& counters);
