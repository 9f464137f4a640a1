#include "scanner/finding_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view kSeparator = " ";
constexpr std::string_view kIndentedSeparator = "     ";  // the separating blank and an indent of four
constexpr std::ptrdiff_t kLineNumberColumns = 5;

// Room for the blanks in front of a short number and for the longest number with its sign.
constexpr std::size_t kLongestLineNumber = std::numeric_limits<std::int32_t>::digits10 + 2;
using LineNumberBuffer = std::array<char, kLineNumberColumns + kLongestLineNumber>;

void WriteScriptHeader(const std::string& scriptName, TextOutput& report) {
    report.WriteString("\n");
    report.WriteString("Script '" + scriptName + "'\n");
}

// The line number as "%5d" formats it: right-aligned in five columns, wider when it needs more.
std::string_view FormatLineNumber(std::int32_t lineNumber, LineNumberBuffer& buffer) {
    buffer.fill(' ');
    char* const digits = buffer.data() + kLineNumberColumns;
    const char* const end = std::to_chars(digits, buffer.data() + buffer.size(), lineNumber).ptr;
    const std::ptrdiff_t width = std::max(end - digits, kLineNumberColumns);
    return {end - width, static_cast<std::size_t>(width)};
}

}  // namespace

void WriteFinding(ScriptCursor& cursor, const std::string& scriptName, TextOutput& report, bool& headerPending,
                  bool indent, ScanCounterSet& counters) {
    if (headerPending) {
        WriteScriptHeader(scriptName, report);
        headerPending = false;
        ++counters.ScriptsWithSuspectAttach;
    }
    LineNumberBuffer numberBuffer;
    const std::string_view lineNumber = FormatLineNumber(cursor.GetLineNumber(), numberBuffer);
    // Kept from one finding to the next, so that composing a finding line allocates only while it grows.
    thread_local std::string piece;
    piece.assign(lineNumber);
    piece += indent ? kIndentedSeparator : kSeparator;
    piece += cursor.ReadRestOfLine();
    piece += '\n';
    report.WriteString(piece);
}
