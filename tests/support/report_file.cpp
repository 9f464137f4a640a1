/*
 * Makes a stored report comparable with literal text, and builds the closing lines a test expects
 * from its counts. Line ends and the date are normalized on reading, so expected texts can use
 * plain line feeds.
 */
#include "support/report_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string ReadReportWithoutDate(const std::string& path) {
    // Binary mode keeps the carriage returns that the loop checks. A file that cannot be opened
    // gives an empty text, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string stored = bytes.str();
    std::string text;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Only a carriage return directly before a line feed is dropped: "a\r\nb" becomes "a\nb",
        // while "a\nb" becomes "a<not CR LF>\nb".
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') {
            continue;
        }
        if (stored[i] == '\n' && (i == 0 || stored[i - 1] != '\r')) {
            text += "<not CR LF>";
        }
        text += stored[i];
    }
    const std::string label = "\nDate:     ";
    const auto date = text.find(label);
    if (date != std::string::npos) {
        // If no line feed follows the date, end is npos and replace stops at the end of the text.
        const auto end = text.find('\n', date + label.size());
        text.replace(date + label.size(), end - date - label.size(), "<date>");
    }
    return text;
}

std::string ExpectedTotalLines(int scanned, int withSuspect, int mapped, int raw, int others) {
    char lines[512];
    std::snprintf(lines, sizeof lines,
                  "\nTotal scripts scanned:              %5d\nScripts with suspect Attaches:      %5d\n"
                  "Mapped Attach IE4 statements found: %5d\nRaw Attach IE4 statements found:    %5d\n"
                  "Suspect other statements found:     %5d\n\n",
                  scanned, withSuspect, mapped, raw, others);
    return lines;
}

std::string ExpectedTotals(int scanned, int withSuspect, int mapped, int raw, int others) {
    // The verdict depends on withSuspect alone: with raw 3 and withSuspect 0 the first sentence is
    // still chosen.
    return ExpectedTotalLines(scanned, withSuspect, mapped, raw, others) +
           (withSuspect == 0 ? "The program found no Attach statements that need special attention for Internet "
                               "Explorer 4.\n"
                             : "You should review and correct the indicated script statements.\n");
}
