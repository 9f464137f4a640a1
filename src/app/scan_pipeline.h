#pragma once

#include <functional>
#include <string>

#include "platform/dao/core/deferred_text.h"
#include "report/scan_report.h"
#include "scanner/alias_lookup.h"
#include "scanner/scan_state.h"

namespace vexlor::app {

// The current script rows of a scan, read one after the other on the thread that runs the scan.
class ScriptRows {
public:
    virtual ~ScriptRows() = default;
    virtual bool IsEOF() = 0;
    virtual std::string Name() = 0;
    virtual std::string Source() = 0;
    // The source read now, its conversion into the code page left to the thread that scans it.
    virtual dao::DeferredText DeferredSource() = 0;
    virtual void MoveNext() = 0;
};

// What the scan asks of its caller, on the caller's thread, once per script.
struct ScanLoopHooks {
    std::function<bool()> mayScanNext;    // before a script: pumps messages; false stops the scan there
    std::function<void()> scriptScanned;  // after ScriptsScanned grew by one
};

// The scanning threads a run uses: the setting when it is not 0, else the processors, at most 8.
int ScanWorkerCount(int setting);

// Scans every row in order, handing each script's findings to the report and adding to the counters.
// With one worker the calling thread does everything. With more, the calling thread reads the rows,
// asks the alias lookup (each distinct attach text once) and appends each script's report sections in
// script order, while the workers scan and format them; the report, the counters and the place where a failure or a
// stop request ends the scan are those of the single thread. At most a fixed window of scripts is in flight.
void ScanScriptsInOrder(ScriptRows& rows, scanner::AttachAliasLookup& aliasLookup, scanner::ScanState& scan,
                        report::ScanReport& report, const ScanLoopHooks& hooks, int workers);

}  // namespace vexlor::app
