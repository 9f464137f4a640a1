#include "scanner/statement_scanner.h"

#include <string>
#include <string_view>

#include "scanner/attach_classification.h"
#include "scanner/character_runs.h"
#include "scanner/keyword_prefilter.h"
#include "scanner/script_cursor.h"
#include "scanner/suspect_matcher.h"

namespace vexlor::scanner {

namespace {

constexpr std::string_view kAttachKeyword = "ATTACH";

bool IsAttachKeyword(std::string_view keyword) {
    return EqualsUpperCased(keyword, kAttachKeyword);
}

Finding FindingOfKind(FindingKind kind) {
    Finding finding;
    finding.kind = kind;
    return finding;
}

// For "v = Name(" the statement is Name and the cursor moves onto the parenthesis; for "v = Name"
// without one the statement is still Name but the cursor stays. Otherwise the first identifier stands.
// The signs are looked at before they are read, which spares reading back the one that does not fit.
std::string_view ApplyAssignmentLookAhead(ScriptCursor& mainCursor, std::string_view firstIdentifier) {
    ScriptCursor lookAhead = mainCursor;
    lookAhead.SkipBlanks();
    if (lookAhead.IsAtEnd() || lookAhead.PeekChar() != '=') {
        return firstIdentifier;
    }
    lookAhead.GetNextChar();
    lookAhead.SkipBlanks();
    if (lookAhead.IsAtEnd() || !IsIdentifierStart(lookAhead.PeekChar())) {
        return firstIdentifier;
    }
    const std::string_view assignedName = lookAhead.ReadIdentifier();
    lookAhead.SkipBlanks();
    if (!lookAhead.IsAtEnd() && lookAhead.PeekChar() == '(') {
        mainCursor = lookAhead;
    }
    return assignedName;
}

// The state of one ScanScript call; nothing carries over to the next script. The main cursor is a
// local of Run and reaches other functions only as a copy, so that it can live in registers;
// statements are remembered by bookmark and get a cursor only when a finding line is written for them.
class ScriptScan {
public:
    ScriptScan(std::string_view source, FindingSink& findings, AttachAliasLookup& aliasQuery,
               const std::string& suspectList, ScanCounterSet& counters)
        : m_source(source),
          m_findings(findings),
          m_aliasQuery(aliasQuery),
          m_counters(counters),
          m_suspects(suspectList) {
        m_keywords.Add(kAttachKeyword);
        for (const std::string_view suspectName : m_suspects.GetNames()) {
            m_keywords.Add(suspectName);
        }
    }

    void Run();

private:
    // Returns the cursor where the classification left it.
    ScriptCursor HandleAttach(ScriptCursor afterKeyword, ScriptCursor::Bookmark statement);
    void HandleOtherKeyword(std::string_view keyword, ScriptCursor::Bookmark statement);
    // Hands the finding over with the line number and stored line of the statement.
    void ReportFinding(Finding finding, ScriptCursor::Bookmark statement);

    std::string_view m_source;
    FindingSink& m_findings;
    AttachAliasLookup& m_aliasQuery;
    ScanCounterSet& m_counters;
    SuspectMatcher m_suspects;
    KeywordPrefilter m_keywords;  // ATTACH and the suspect names
    ScriptCursor::Bookmark m_attachStatement;
    MappedAttachTarget m_attachTarget;  // of the pending mapped attach
    bool m_headerPending = true;
    bool m_explorerAttachActive = false;
    bool m_mappedAttachPending = false;
};

void ScriptScan::Run() {
    ScriptCursor mainCursor(m_source);
    while (!mainCursor.IsAtEnd()) {
        // Blanks are passed over in one go.
        mainCursor.SkipBlanks();
        // The rest of the line is passed over from here, the statement's first character: reading a
        // statement never goes past its line end, but for an attach, which is passed over from where its
        // classification stopped. From here the search for the next line need not wait for the statement.
        ScriptCursor restOfLine = mainCursor;
        // A statement begins with a letter or an underscore; any other line, a blank one included, holds
        // none.
        if (!mainCursor.IsAtEnd() && IsIdentifierStart(mainCursor.PeekChar())) {
            const std::string_view firstIdentifier = mainCursor.ReadIdentifier();
            // An identifier that ends the text, even a single character, is never examined.
            if (mainCursor.IsAtEnd()) {
                return;
            }
            // The keyword is compared as upper-cased (a-z only) without making an upper-cased copy.
            // Most keywords are neither ATTACH nor a suspect name, and one table lookup tells so.
            const std::string_view keyword = ApplyAssignmentLookAhead(mainCursor, firstIdentifier);
            if (m_keywords.MayEqualAName(keyword)) {
                const ScriptCursor::Bookmark statement = restOfLine.GetBookmark();
                if (IsAttachKeyword(keyword)) {
                    restOfLine = HandleAttach(mainCursor, statement);
                } else {
                    HandleOtherKeyword(keyword, statement);
                }
            }
        }
        restOfLine.SkipLine();
        mainCursor = restOfLine;
    }
}

ScriptCursor ScriptScan::HandleAttach(ScriptCursor afterKeyword, ScriptCursor::Bookmark statement) {
    m_explorerAttachActive = ClassifyAttach(afterKeyword, m_aliasQuery, m_mappedAttachPending, &m_attachTarget);
    if (!m_explorerAttachActive) {
        // Without an active attach a pending one could never be written.
        m_mappedAttachPending = false;
    } else if (m_mappedAttachPending) {
        m_attachStatement = statement;
    } else {
        ++m_counters.RawAttaches;
        ReportFinding(FindingOfKind(FindingKind::RawAttach), statement);
    }
    return afterKeyword;
}

void ScriptScan::HandleOtherKeyword(std::string_view keyword, ScriptCursor::Bookmark statement) {
    if (!m_explorerAttachActive) {
        return;
    }
    const std::string_view suspectName = m_suspects.MatchingName(keyword);
    if (suspectName.empty()) {
        return;
    }
    if (m_mappedAttachPending) {
        ++m_counters.MappedAttaches;
        Finding attach = FindingOfKind(FindingKind::MappedAttach);
        attach.alias = m_attachTarget.alias;
        attach.module = m_attachTarget.module;
        ReportFinding(attach, m_attachStatement);
        m_mappedAttachPending = false;
    }
    ++m_counters.SuspectOthers;
    Finding suspect = FindingOfKind(FindingKind::SuspectStatement);
    suspect.keyword = suspectName;
    ReportFinding(suspect, statement);
}

void ScriptScan::ReportFinding(Finding finding, ScriptCursor::Bookmark statement) {
    if (m_headerPending) {
        m_headerPending = false;
        ++m_counters.ScriptsWithSuspectAttach;
    }
    // The line is cut from the text directly: a second caller of the cursor's line reading would keep
    // the compiler from inlining it into the main loop.
    const auto start = static_cast<std::size_t>(statement.position);
    finding.lineNumber = statement.lineNumber;
    finding.storedLine = m_source.substr(start, FindLineEnd(m_source, start) - start);
    m_findings.AddFinding(finding);
}

}  // namespace

void ScanScript(const std::string& name, const std::string& source, FindingSink& findings,
                AttachAliasLookup& aliasQuery, const std::string& suspectList, ScanCounterSet& counters) {
    findings.BeginScript(name);
    ScriptScan(source, findings, aliasQuery, suspectList, counters).Run();
}

}  // namespace vexlor::scanner
