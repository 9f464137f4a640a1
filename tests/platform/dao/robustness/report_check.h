#pragma once

#include <string>

namespace robustness {

// The five totals at the end of a report.
struct ReportTotals {
    long scanned = 0;
    long withSuspect = 0;
    long mapped = 0;
    long raw = 0;
    long others = 0;
};

struct ReportCheck {
    bool wellFormed = false;
    std::string fault;  // what is wrong when it is not well formed
    bool databaseError = false;
    bool aborted = false;
    ReportTotals totals;
};

// Checks a report file's bytes as the program writes them: CR LF line ends; the three header lines;
// script sections ("Script '<name>'" and finding lines: a line number in at least five columns, a
// blank, four more blanks for a suspect statement, then the statement); then an optional database
// error block and an optional aborted block; then the five totals and the last line, and nothing after
// them. The totals must agree with the sections: as many scripts with suspect attaches as sections,
// as many mapped and raw attaches as unindented finding lines, as many others as indented ones. The
// last line says that the scan stopped after a database error when there is the error block, after a
// Cancel when there is the aborted block, and otherwise is the verdict that the number of scripts with
// suspect attaches selects (or says that a quit request stopped the scan); a stopped scan's line
// names the total of scanned scripts.
ReportCheck CheckReport(const std::string& bytes);

}  // namespace robustness
