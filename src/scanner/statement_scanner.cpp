#include "scanner/statement_scanner.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "scanner/attach_classification.h"
#include "scanner/finding_line.h"
#include "scanner/scan_globals.h"
#include "scanner/script_cursor.h"
#include "scanner/suspect_matcher.h"

namespace {

constexpr std::string_view kAttachKeyword = "ATTACH";

bool IsAttachKeyword(std::string_view keyword) {
    return std::equal(keyword.begin(), keyword.end(), kAttachKeyword.begin(), kAttachKeyword.end(),
                      [](char ch, char upper) { return ToScriptUpper(ch) == upper; });
}

// For "v = Name(" the statement is Name and the cursor moves onto the parenthesis; for "v = Name"
// without one the statement is still Name but the cursor stays. Otherwise the first identifier stands.
std::string_view ApplyAssignmentLookAhead(ScriptCursor& mainCursor, std::string_view firstIdentifier) {
    ScriptCursor lookAhead = mainCursor;
    lookAhead.SkipBlanks();
    if (lookAhead.IsAtEnd() || lookAhead.GetNextChar() != '=') {
        return firstIdentifier;
    }
    lookAhead.SkipBlanks();
    if (lookAhead.IsAtEnd() || !IsIdentifierStart(lookAhead.GetNextChar())) {
        return firstIdentifier;
    }
    lookAhead.PutBack();
    const std::string_view assignedName = lookAhead.ReadIdentifier();
    lookAhead.SkipBlanks();
    if (lookAhead.IsAtEnd() || lookAhead.GetNextChar() != '(') {
        return assignedName;
    }
    lookAhead.PutBack();
    mainCursor = lookAhead;
    return assignedName;
}

// The state of one ScanScript call; nothing carries over to the next script. The scanning cursors
// are locals of Run and reach other functions only as copies, so that they can live in registers.
class ScriptScan {
public:
    ScriptScan(const std::string& name, TextOutput& report, AttachAliasLookup& aliasQuery)
        : m_strName(name), m_report(report), m_aliasQuery(aliasQuery), m_suspects(SuspectList) {}

    void Run(std::string_view source);

private:
    // Returns the cursor where the classification left it.
    ScriptCursor HandleAttach(ScriptCursor afterKeyword, ScriptCursor statementCursor);
    void HandleOtherKeyword(std::string_view keyword, ScriptCursor statementCursor);

    const std::string& m_strName;
    TextOutput& m_report;
    AttachAliasLookup& m_aliasQuery;
    SuspectMatcher m_suspects;
    ScriptCursor m_attachCursor;
    bool m_bHeaderPending = true;
    bool m_bExplorerAttachActive = false;
    bool m_bMappedAttachPending = false;
};

void ScriptScan::Run(std::string_view source) {
    ScriptCursor mainCursor(source);
    while (!mainCursor.IsAtEnd()) {
        // Blanks and line ends are passed over; a run of blanks is skipped in one go.
        mainCursor.SkipBlanks();
        if (mainCursor.IsAtEnd()) {
            return;
        }
        const char ch = mainCursor.GetNextChar();
        if (ch == '\n') {
            continue;
        }
        // A character that ends the text is never examined.
        if (mainCursor.IsAtEnd()) {
            return;
        }
        ScriptCursor statementCursor = mainCursor;
        statementCursor.PutBack();
        // A line that does not begin with a letter or an underscore holds no statement.
        if (IsIdentifierStart(ch)) {
            mainCursor.PutBack();
            const std::string_view firstIdentifier = mainCursor.ReadIdentifier();
            if (mainCursor.IsAtEnd()) {
                return;
            }
            // The keyword is compared as upper-cased (a-z only) without making an upper-cased copy.
            const std::string_view keyword = ApplyAssignmentLookAhead(mainCursor, firstIdentifier);
            if (IsAttachKeyword(keyword)) {
                mainCursor = HandleAttach(mainCursor, statementCursor);
            } else {
                HandleOtherKeyword(keyword, statementCursor);
            }
        }
        mainCursor.SkipLine();
    }
}

ScriptCursor ScriptScan::HandleAttach(ScriptCursor afterKeyword, ScriptCursor statementCursor) {
    m_bExplorerAttachActive = ClassifyAttach(afterKeyword, m_aliasQuery, m_bMappedAttachPending);
    if (!m_bExplorerAttachActive) {
        // Without an active attach a pending one could never be written.
        m_bMappedAttachPending = false;
    } else if (m_bMappedAttachPending) {
        m_attachCursor = statementCursor;
    } else {
        ++ScanCounters.RawAttaches;
        WriteFinding(statementCursor, m_strName, m_report, m_bHeaderPending, false);
    }
    return afterKeyword;
}

void ScriptScan::HandleOtherKeyword(std::string_view keyword, ScriptCursor statementCursor) {
    if (!m_bExplorerAttachActive || !m_suspects.Matches(keyword)) {
        return;
    }
    if (m_bMappedAttachPending) {
        ++ScanCounters.MappedAttaches;
        WriteFinding(m_attachCursor, m_strName, m_report, m_bHeaderPending, false);
        m_bMappedAttachPending = false;
    }
    ++ScanCounters.SuspectOthers;
    WriteFinding(statementCursor, m_strName, m_report, m_bHeaderPending, true);
}

}  // namespace

void ScanScript(const std::string& name, const std::string& source, TextOutput& report, AttachAliasLookup& aliasQuery) {
    ScriptScan(name, report, aliasQuery).Run(source);
}
