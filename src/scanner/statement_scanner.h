#pragma once

// The scanner layer (src/scanner): finds the suspect statements of one script and writes its section
// of the report. It gets the alias lookup, the suspect list and the counters from its caller and knows
// no database and no user interface; it may use only the framework's text output.

#include <string>

#include "platform/framework/text_output.h"
#include "scanner/alias_lookup.h"
#include "scanner/scan_state.h"

// Scans one script and writes its findings to the report: every raw Internet Explorer attach, and
// every statement named in the suspect list that follows an Internet Explorer attach, preceded once by
// the mapped attach it follows. Takes at most one keyword per line and adds to the counters (all but
// ScriptsScanned, which the run counts). Failures of the report and of the alias lookup propagate; the
// source must not change during the call.
void ScanScript(const std::string& name, const std::string& source, TextOutput& report, AttachAliasLookup& aliasQuery,
                const std::string& suspectList, ScanCounterSet& counters);
