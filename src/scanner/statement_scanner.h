#pragma once

// The scanner layer (src/scanner): finds the suspect statements of one script and hands them to a
// finding sink. It gets the sink, the alias lookup, the suspect list and the counters from its caller
// and knows no database, no report format and no user interface.

#include <string>

#include "scanner/alias_lookup.h"
#include "scanner/finding_sink.h"
#include "scanner/scan_state.h"

namespace vexlor::scanner {

// Scans one script and hands its findings to the sink, after telling it that the script begins: every
// raw Internet Explorer attach, and every statement named in the suspect list that follows an Internet
// Explorer attach, preceded once by the mapped attach it follows. Takes at most one keyword per line and
// adds to the counters (all but ScriptsScanned, which the run counts; a script counts as one with
// suspect attaches at its first finding). Failures of the sink and of the alias lookup propagate; the
// source must not change during the call.
void ScanScript(const std::string& name, const std::string& source, FindingSink& findings,
                AttachAliasLookup& aliasQuery, const std::string& suspectList, ScanCounterSet& counters);

}  // namespace vexlor::scanner
