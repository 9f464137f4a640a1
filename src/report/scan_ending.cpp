/*
 * Joins the reason for a stop and a count of scripts into the one sentence that a stopped scan
 * reports.
 */
#include "report/scan_ending.h"

#include "platform/framework/text_format.h"

namespace vexlor::report {

using framework::FormatText;

namespace {

const char* StopReason(ScanEnding::Stop stop) {
    switch (stop) {
    case ScanEnding::Stop::DatabaseError:
        return "after a database error";
    case ScanEnding::Stop::Cancelled:
        return "after it was cancelled";
    case ScanEnding::Stop::QuitRequest:
        // Leaves the switch for the return below it, which also gives a result for a value outside
        // the enumeration.
        break;
    }
    return "after a request to quit";
}

// "1 script was" or "N scripts were".
std::string ScriptsWere(std::int32_t count) {
    return FormatText(count == 1 ? "%ld script was" : "%ld scripts were", static_cast<long>(count));
}

}  // namespace

std::string StoppedScanSentence(ScanEnding::Stop stop, std::optional<std::int32_t> scriptCount,
                                std::int32_t scriptsScanned) {
    // The total, when known, picks the verb, not the number scanned: 1 of 14 gives "1 of 14
    // scripts were", 0 of 1 gives "0 of 1 script was".
    const std::string scanned =
        scriptCount ? FormatText("%ld of ", static_cast<long>(scriptsScanned)) + ScriptsWere(*scriptCount)
                    : ScriptsWere(scriptsScanned);
    return std::string("The scan stopped ") + StopReason(stop) + ": " + scanned +
           " scanned. Scripts that were not scanned may need attention.";
}

}  // namespace vexlor::report
