#include "scanner/statement_scanner.h"

#include <string>
#include <string_view>

#include "scanner/attach_classification.h"
#include "scanner/finding_line.h"
#include "scanner/keyword_prefilter.h"
#include "scanner/script_cursor.h"
#include "scanner/suspect_matcher.h"

namespace {

constexpr std::string_view kAttachKeyword = "ATTACH";

bool IsAttachKeyword(std::string_view keyword) {
    return EqualsUpperCased(keyword, kAttachKeyword);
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
    ScriptScan(const std::string& name, std::string_view source, TextOutput& report, AttachAliasLookup& aliasQuery,
               const std::string& suspectList, ScanCounterSet& counters)
        : m_strName(name),
          m_strSource(source),
          m_report(report),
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
    void WriteFindingAt(ScriptCursor::Bookmark statement, bool indent);

    const std::string& m_strName;
    std::string_view m_strSource;
    TextOutput& m_report;
    AttachAliasLookup& m_aliasQuery;
    ScanCounterSet& m_counters;
    SuspectMatcher m_suspects;
    KeywordPrefilter m_keywords;  // ATTACH and the suspect names
    ScriptCursor::Bookmark m_attachStatement;
    bool m_bHeaderPending = true;
    bool m_bExplorerAttachActive = false;
    bool m_bMappedAttachPending = false;
};

void ScriptScan::Run() {
    ScriptCursor mainCursor(m_strSource);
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
    m_bExplorerAttachActive = ClassifyAttach(afterKeyword, m_aliasQuery, m_bMappedAttachPending);
    if (!m_bExplorerAttachActive) {
        // Without an active attach a pending one could never be written.
        m_bMappedAttachPending = false;
    } else if (m_bMappedAttachPending) {
        m_attachStatement = statement;
    } else {
        ++m_counters.RawAttaches;
        WriteFindingAt(statement, false);
    }
    return afterKeyword;
}

void ScriptScan::HandleOtherKeyword(std::string_view keyword, ScriptCursor::Bookmark statement) {
    if (!m_bExplorerAttachActive || !m_suspects.Matches(keyword)) {
        return;
    }
    if (m_bMappedAttachPending) {
        ++m_counters.MappedAttaches;
        WriteFindingAt(m_attachStatement, false);
        m_bMappedAttachPending = false;
    }
    ++m_counters.SuspectOthers;
    WriteFindingAt(statement, true);
}

void ScriptScan::WriteFindingAt(ScriptCursor::Bookmark statement, bool indent) {
    ScriptCursor statementCursor(m_strSource, statement);
    WriteFinding(statementCursor, m_strName, m_report, m_bHeaderPending, indent, m_counters);
}

}  // namespace

void ScanScript(const std::string& name, const std::string& source, TextOutput& report, AttachAliasLookup& aliasQuery,
                const std::string& suspectList, ScanCounterSet& counters) {
    ScriptScan(name, source, report, aliasQuery, suspectList, counters).Run();
}
