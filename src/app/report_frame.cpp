/*
 * Writes the fixed text that surrounds the script sections of the text report: header, error and
 * abort blocks, totals and closing line. The functions keep no state and write straight to the
 * given output, so the order of the calls is the order of the blocks in the report. The small
 * helpers format one line each, line break included.
 */
#include "app/report_frame.h"

#include "app/scan_ending.h"
#include "platform/dao/dao_exception.h"
#include "platform/framework/text_format.h"
#include "scanner/scan_state.h"

namespace {

std::string HexLine(const char* label, std::int32_t value) {
    // The step through the unsigned 32-bit type keeps negative codes at eight digits where long
    // has 64 bits: -1 prints as 0xffffffff.
    return FormatText("%s0x%08lx\n", label, static_cast<unsigned long>(static_cast<std::uint32_t>(value)));
}

std::string TotalLine(const char* label, std::int32_t value) {
    // Numbers are right-aligned in five columns, and a longer one widens the line instead of being
    // cut.
    return FormatText("%s%5ld\n", label, static_cast<long>(value));
}

// The report's last line.
std::string ClosingLine(const ScanCounterSet& counters, const ScanEnding& ending) {
    // A stop takes precedence over the verdict, as the counters then cover only the scripts
    // scanned before it.
    if (ending.stop) {
        return StoppedScanSentence(*ending.stop, ending.scriptCount, counters.ScriptsScanned) + "\n";
    }
    // This counter alone picks the verdict; the other totals do not affect it.
    return counters.ScriptsWithSuspectAttach == 0
               ? "The program found no Attach statements that need special attention for Internet Explorer 4.\n"
               : "You should review and correct the indicated script statements.\n";
}

}  // namespace

void WriteReportHeader(TextOutput& report, const std::string& databasePath, const std::string& dateTime) {
    report.WriteString("Trelvo Database Scanner\n");
    report.WriteString("Database: " + databasePath + "\n");
    report.WriteString("Date:     " + dateTime + "\n");
}

void WriteDatabaseErrorBlock(TextOutput& report, const CDaoException& error) {
    report.WriteString("\n");
    report.WriteString("-------------------------------------\n");
    report.WriteString(" Database Error:\n");
    report.WriteString(HexLine("   scode =        ", error.m_scode));
    report.WriteString(HexLine("   nAfxDaoError = ", error.m_nAfxDaoError));
    // The details are optional, so the block may end after the two codes.
    if (error.m_pErrorInfo) {
        report.WriteString("   pErrorInfo:\n");
        report.WriteString(HexLine("       lErrorCode =     ", error.m_pErrorInfo->m_lErrorCode));
        report.WriteString("       strSource =      '" + error.m_pErrorInfo->m_strSource + "'\n");
        report.WriteString("       strDescription = '" + error.m_pErrorInfo->m_strDescription + "'\n");
    }
    report.WriteString("-------------------------------------\n");
}

void WriteAbortedBlock(TextOutput& report) {
    report.WriteString("\n");
    report.WriteString("-------------------\n");
    report.WriteString(" Execution aborted \n");
    report.WriteString("-------------------\n");
}

void WriteTotalsAndVerdict(TextOutput& report, const ScanCounterSet& counters, const ScanEnding& ending) {
    report.WriteString("\n");
    // The five labels are padded to 36 characters each so that the numbers line up; a changed
    // label must keep that width.
    report.WriteString(TotalLine("Total scripts scanned:              ", counters.ScriptsScanned));
    report.WriteString(TotalLine("Scripts with suspect Attaches:      ", counters.ScriptsWithSuspectAttach));
    report.WriteString(TotalLine("Mapped Attach IE4 statements found: ", counters.MappedAttaches));
    report.WriteString(TotalLine("Raw Attach IE4 statements found:    ", counters.RawAttaches));
    report.WriteString(TotalLine("Suspect other statements found:     ", counters.SuspectOthers));
    report.WriteString("\n");
    report.WriteString(ClosingLine(counters, ending));
}
