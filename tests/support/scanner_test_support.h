#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scanner/alias_lookup.h"
#include "scanner/finding_sink.h"
#include "scanner/scan_state.h"

// A finding as the scanner handed it over, with copies of its texts.
struct RecordedFinding {
    std::string script;
    vexlor::scanner::FindingKind kind = vexlor::scanner::FindingKind::RawAttach;
    std::int32_t lineNumber = 0;
    std::string storedLine;
    std::string keyword;
    std::string alias;
    std::string module;
    bool operator==(const RecordedFinding&) const = default;
};

// Records what the scanner reports. GetText renders it compactly, one section per script with findings:
// an empty line, "Script '<name>'", then per finding the line number in five columns, a blank, four
// more for a suspect statement, and the stored line.
class FindingRecorder : public vexlor::scanner::FindingSink {
public:
    void BeginScript(const std::string& name) override {
        m_script = name;
        m_headerPending = true;
        ++m_scriptsBegun;
    }
    void AddFinding(const vexlor::scanner::Finding& finding) override {
        if (m_headerPending) {
            m_text += "\nScript '" + m_script + "'\n";
            m_headerPending = false;
        }
        char number[16] = {};
        std::snprintf(number, sizeof number, "%5d", static_cast<int>(finding.lineNumber));
        m_text += number;
        m_text += finding.kind == vexlor::scanner::FindingKind::SuspectStatement ? "     " : " ";
        m_text += std::string(finding.storedLine) + "\n";
        m_findings.push_back({m_script, finding.kind, finding.lineNumber, std::string(finding.storedLine),
                              std::string(finding.keyword), std::string(finding.alias), std::string(finding.module)});
    }

    const std::string& GetText() const { return m_text; }
    const std::vector<RecordedFinding>& GetFindings() const { return m_findings; }
    int GetScriptsBegun() const { return m_scriptsBegun; }

private:
    std::string m_script;
    bool m_headerPending = false;
    int m_scriptsBegun = 0;
    std::string m_text;
    std::vector<RecordedFinding> m_findings;
};

// The alias table held in memory: attach name -> MODULE (nullopt stands for a Null MODULE).
// Records every name it is asked for.
class InMemoryAliasLookup : public vexlor::scanner::AttachAliasLookup {
public:
    explicit InMemoryAliasLookup(std::map<std::string, std::optional<std::string>> rows) : m_rows(std::move(rows)) {}

    std::optional<std::string> FindModule(const std::string& attachName) override {
        m_queriedNames.push_back(attachName);
        const auto row = m_rows.find(attachName);
        return row == m_rows.end() ? std::nullopt : row->second;
    }
    const std::vector<std::string>& GetQueriedNames() const { return m_queriedNames; }

private:
    std::map<std::string, std::optional<std::string>> m_rows;
    std::vector<std::string> m_queriedNames;
};

// The failure of an alias lookup that cannot reach its table.
struct LookupFailure {};

// An alias table that fails on every lookup.
class FailingAliasLookup : public vexlor::scanner::AttachAliasLookup {
public:
    std::optional<std::string> FindModule(const std::string&) override { throw LookupFailure{}; }
};

// The aliases the scanner tests rely on.
inline InMemoryAliasLookup MakeSampleAliasTable() {
    return InMemoryAliasLookup({
        {"Browser", "IEXPLORE.EXE"},
        {"Classic", "IE4.EXE"},
        {"Main~IEXPLORE.EXE~", "IEXPLORE.EXE"},
        {"Notepad", "NOTEPAD.EXE"},
        {"LowerCase", "iexplore.exe"},
        {"TrailingBlank", "IEXPLORE.EXE "},
        {"NullModule", std::nullopt},
    });
}

// Writes every "\n" of the text as the given line end.
inline std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string result;
    for (const char ch : text) {
        if (ch == '\n') {
            result += lineEnd;
        } else {
            result += ch;
        }
    }
    return result;
}

inline const std::vector<std::pair<std::string, std::string>>& LineEndForms() {
    static const std::vector<std::pair<std::string, std::string>> forms = {
        {"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}, {"LF CR", "\n\r"}};
    return forms;
}

// A text of up to eight runs of up to 39 characters, each run drawn from one of the character sets,
// so that runs longer than the searches' blocks occur.
inline std::string MakeRunText(std::mt19937& random, const std::vector<std::string>& characterSets) {
    std::string text;
    const std::size_t runs = random() % 9;
    for (std::size_t run = 0; run < runs; ++run) {
        const std::string& members = characterSets[random() % characterSets.size()];
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i) {
            text += members[random() % members.size()];
        }
    }
    return text;
}
