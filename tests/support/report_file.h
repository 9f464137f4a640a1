#pragma once

#include <string>

// The report as stored, with its CR LF line ends turned into line feeds and the date of its third
// line replaced by "<date>"; the text "<not CR LF>" marks a line feed without its carriage return.
std::string ReadReportWithoutDate(const std::string& path);

// The totals and the verdict as the report writes them.
std::string ExpectedTotals(int scanned, int withSuspect, int mapped, int raw, int others);
// The totals and the blank line after them, without the line that follows.
std::string ExpectedTotalLines(int scanned, int withSuspect, int mapped, int raw, int others);
