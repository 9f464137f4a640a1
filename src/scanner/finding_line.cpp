#include "scanner/finding_line.h"

#include <cstdio>
#include <string_view>

#include "scanner/scan_globals.h"

namespace {

constexpr std::string_view kIndent = "    ";

void WriteScriptHeader(const std::string& scriptName, TextOutput& report) {
    report.WriteString("\n");
    report.WriteString("Script '" + scriptName + "'\n");
}

}  // namespace

void WriteFinding(ScriptCursor& cursor, const std::string& scriptName, TextOutput& report, bool& headerPending,
                  bool indent) {
    if (headerPending) {
        WriteScriptHeader(scriptName, report);
        headerPending = false;
        ++ScanCounters.ScriptsWithSuspectAttach;
    }
    char lineNumber[16];
    const int numberLength = std::snprintf(lineNumber, sizeof lineNumber, "%5d", cursor.GetLineNumber());
    const std::string_view statementText = cursor.ReadRestOfLine();

    std::string piece;
    piece.reserve(static_cast<std::size_t>(numberLength) + 1 + kIndent.size() + statementText.size() + 1);
    piece.append(lineNumber, static_cast<std::size_t>(numberLength));
    piece += ' ';
    if (indent) {
        piece += kIndent;
    }
    piece += statementText;
    piece += '\n';
    report.WriteString(piece);
}
