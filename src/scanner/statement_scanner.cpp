#include "scanner/statement_scanner.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "scanner/attach_classification.h"
#include "scanner/finding_line.h"
#include "scanner/scan_globals.h"
#include "scanner/script_cursor.h"

namespace {

constexpr std::string_view kAttachKeyword = "ATTACH";

bool EqualsUpperCased(std::string_view keyword, std::string_view upperName) {
    return std::equal(keyword.begin(), keyword.end(), upperName.begin(), upperName.end(),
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

// The state of one ScanScript call; nothing carries over to the next script.
class ScriptScan {
public:
    ScriptScan(const std::string& name, const std::string& source, TextOutput& report,
               AttachAliasLookup& aliasQuery)
        : m_strName(name), m_report(report), m_aliasQuery(aliasQuery), m_mainCursor(source) {}

    void Run();

private:
    void HandleAttach();
    void HandleOtherKeyword(std::string_view keyword);
    bool IsSuspect(std::string_view keyword);

    const std::string& m_strName;
    TextOutput& m_report;
    AttachAliasLookup& m_aliasQuery;
    ScriptCursor m_mainCursor;
    ScriptCursor m_statementCursor;
    ScriptCursor m_attachCursor;
    std::string m_strFramedKeyword;
    bool m_bHeaderPending = true;
    bool m_bExplorerAttachActive = false;
    bool m_bMappedAttachPending = false;
};

void ScriptScan::Run() {
    while (!m_mainCursor.IsAtEnd()) {
        const char ch = m_mainCursor.GetNextChar();
        if (IsBlank(ch) || ch == '\n') {
            continue;
        }
        // A character that ends the text is never examined.
        if (m_mainCursor.IsAtEnd()) {
            return;
        }
        m_statementCursor = m_mainCursor;
        m_statementCursor.PutBack();
        if (!IsIdentifierStart(ch)) {
            m_mainCursor.SkipLine();
            continue;
        }
        m_mainCursor.PutBack();
        const std::string_view firstIdentifier = m_mainCursor.ReadIdentifier();
        if (m_mainCursor.IsAtEnd()) {
            return;
        }
        const std::string_view keyword = ApplyAssignmentLookAhead(m_mainCursor, firstIdentifier);
        if (EqualsUpperCased(keyword, kAttachKeyword)) {
            HandleAttach();
        } else {
            HandleOtherKeyword(keyword);
        }
        m_mainCursor.SkipLine();
    }
}

void ScriptScan::HandleAttach() {
    m_bExplorerAttachActive = ClassifyAttach(m_mainCursor, m_aliasQuery, m_bMappedAttachPending);
    if (!m_bExplorerAttachActive) {
        // Without an active attach a pending one could never be written.
        m_bMappedAttachPending = false;
    } else if (m_bMappedAttachPending) {
        m_attachCursor = m_statementCursor;
    } else {
        ++ScanCounters.RawAttaches;
        WriteFinding(m_statementCursor, m_strName, m_report, m_bHeaderPending, false);
    }
}

void ScriptScan::HandleOtherKeyword(std::string_view keyword) {
    if (!m_bExplorerAttachActive || !IsSuspect(keyword)) {
        return;
    }
    if (m_bMappedAttachPending) {
        ++ScanCounters.MappedAttaches;
        WriteFinding(m_attachCursor, m_strName, m_report, m_bHeaderPending, false);
        m_bMappedAttachPending = false;
    }
    ++ScanCounters.SuspectOthers;
    WriteFinding(m_statementCursor, m_strName, m_report, m_bHeaderPending, true);
}

bool ScriptScan::IsSuspect(std::string_view keyword) {
    m_strFramedKeyword.assign(1, '\t');
    std::transform(keyword.begin(), keyword.end(), std::back_inserter(m_strFramedKeyword), ToScriptUpper);
    m_strFramedKeyword += '\t';
    return SuspectList.find(m_strFramedKeyword) != std::string::npos;
}

} // namespace

void ScanScript(const std::string& name, const std::string& source, TextOutput& report,
                AttachAliasLookup& aliasQuery) {
    ScriptScan(name, source, report, aliasQuery).Run();
}
