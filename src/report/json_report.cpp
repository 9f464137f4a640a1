/*
 * Writes the report of a run as one JSON object, in pieces that are complete only together.
 * BeginRun writes the head and leaves the scripts array open, WriteSection adds one script's
 * object at a time, and EndRun closes the array and appends the totals and the ending. The objects
 * are built by a formatter that gathers a script's findings in a string and hands it over through
 * MoveSectionsTo. m_anyScript links the steps: it decides the separator before a section and how
 * the array is closed.
 */
#include "report/json_report.h"

#include <string_view>
#include <utility>
#include <vector>

#include "report/json_text.h"

namespace vexlor::report {

using framework::TextOutput;
using scanner::Finding;
using scanner::FindingKind;
using scanner::ScanCounterSet;

namespace {

const char* KindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::RawAttach:
        return "rawAttach";
    case FindingKind::MappedAttach:
        return "mappedAttach";
    case FindingKind::SuspectStatement:
        break;
    }
    return "suspectStatement";
}

const char* StateName(const ScanEnding& ending) {
    if (!ending.stop) {
        return "finished";
    }
    switch (*ending.stop) {
    case ScanEnding::Stop::DatabaseError:
        return "databaseError";
    case ScanEnding::Stop::Cancelled:
        return "cancelled";
    case ScanEnding::Stop::QuitRequest:
        break;
    }
    return "quitRequest";
}

// The ending is the report's last member, so no comma follows it. Only state is unconditional: a
// finished scan with a known count of 12 gives "state": "finished", "scriptCount": 12, while
// message needs a stop and databaseError needs an error record.
void AppendEnding(std::string& json, const ScanCounterSet& counters, const ScanEnding& ending) {
    json += "  \"ending\": {";
    AppendJsonMember(json, "state", StateName(ending));
    if (ending.scriptCount) {
        json += ", ";
        AppendJsonNumber(json, "scriptCount", *ending.scriptCount);
    }
    if (ending.stop) {
        json += ", ";
        AppendJsonMember(json, "message",
                         StoppedScanSentence(*ending.stop, ending.scriptCount, counters.ScriptsScanned));
    }
    if (ending.databaseError) {
        const DatabaseErrorInfo& error = *ending.databaseError;
        json += ",\n    \"databaseError\": {";
        // Without details the number falls back to afxDaoError and the description is an empty
        // string, so both members are present either way; source is left out.
        AppendJsonNumber(json, "number", error.details ? error.details->errorCode : error.afxDaoError);
        json += ", ";
        AppendJsonMember(json, "description", error.details ? error.details->description : std::string());
        if (error.details) {
            json += ", ";
            AppendJsonMember(json, "source", error.details->source);
        }
        json += "}";
    }
    json += "}\n";
}

// Formats a script's object: its name and its findings, the separator before it left to the report.
class JsonScriptFormatter : public ScriptFormatter {
public:
    explicit JsonScriptFormatter(const std::string& codePage) : m_utf8(codePage) {}

    // Keeps only the address, so the name must stay alive and unchanged until the script's first
    // finding has been added.
    void BeginScript(const std::string& name) override { m_scriptName = &name; }
    void AddFinding(const Finding& finding) override {
        // An empty m_section means that no object is open yet: the first finding writes the head
        // with the script's name, later ones only a comma.
        if (m_section.empty()) {
            m_section += "{";
            AppendJsonMember(m_section, "name", m_utf8.Convert(*m_scriptName));
            m_section += ", \"findings\": [\n";
        } else {
            m_section += ",\n";
        }
        m_section += "      {";
        AppendJsonMember(m_section, "kind", KindName(finding.kind));
        m_section += ", ";
        AppendJsonNumber(m_section, "line", finding.lineNumber);
        m_section += ", ";
        // A converted text lasts only until the next Convert, so it is appended before another one
        // is converted.
        AppendJsonMember(m_section, "text", m_utf8.Convert(finding.storedLine));
        // A raw attach gets no further members: keyword belongs to suspect statements, alias and
        // module to mapped attaches.
        if (finding.kind == FindingKind::SuspectStatement) {
            m_section += ", ";
            AppendJsonMember(m_section, "keyword", m_utf8.Convert(finding.keyword));
        } else if (finding.kind == FindingKind::MappedAttach) {
            m_section += ", ";
            AppendJsonMember(m_section, "alias", m_utf8.Convert(finding.alias));
            m_section += ", ";
            AppendJsonMember(m_section, "module", m_utf8.Convert(finding.module));
        }
        m_section += "}";
    }
    void MoveSectionsTo(std::vector<std::string>& sections) override {
        if (!m_section.empty()) {
            m_section += "\n    ]}";
        }
        // Pushes an entry even for a script without findings, then an empty one. The exchange
        // leaves m_section empty, which the next script relies on, as BeginScript does not clear
        // it.
        sections.push_back(std::exchange(m_section, {}));
    }

private:
    CodePageToUtf8 m_utf8;
    const std::string* m_scriptName = nullptr;
    std::string m_section;
};

}  // namespace

JsonReport::JsonReport(TextOutput& file, const std::string& codePage) : m_file(file), m_codePage(codePage) {
    UseOwnFormatter(JsonReport::NewScriptFormatter());
}

void JsonReport::BeginRun(const RunDescription& run) {
    std::string json = "{\n  \"tool\": {";
    AppendJsonToolMembers(json, run.toolName, run.toolVersion);
    json += "},\n  ";
    AppendJsonMember(json, "database", run.databasePath);
    json += ",\n  ";
    AppendJsonMember(json, "startTime", run.startTime);
    json += ",\n  \"scripts\": [";
    m_file.WriteString(json);
}

std::unique_ptr<ScriptFormatter> JsonReport::NewScriptFormatter() const {
    return std::make_unique<JsonScriptFormatter>(m_codePage);
}

void JsonReport::WriteSection(const std::string& section) {
    // The separator goes before the section because it is not known here whether another one
    // follows.
    m_file.WriteString(m_anyScript ? ",\n    " : "\n    ");
    m_file.WriteString(section);
    m_anyScript = true;
}

void JsonReport::EndRun(const ScanCounterSet& counters, const ScanEnding& ending) {
    // Comes before m_anyScript is read and while the scripts array is still open: a section
    // written later would land outside the array.
    WritePendingScript();
    std::string json = m_anyScript ? "\n  ],\n" : "],\n";
    json += "  \"totals\": {";
    AppendJsonNumber(json, "scriptsScanned", counters.ScriptsScanned);
    json += ", ";
    AppendJsonNumber(json, "scriptsWithSuspectAttach", counters.ScriptsWithSuspectAttach);
    json += ", ";
    AppendJsonNumber(json, "mappedAttaches", counters.MappedAttaches);
    json += ", ";
    AppendJsonNumber(json, "rawAttaches", counters.RawAttaches);
    json += ", ";
    AppendJsonNumber(json, "suspectOthers", counters.SuspectOthers);
    json += "},\n";
    AppendEnding(json, counters, ending);
    json += "}\n";
    m_file.WriteString(json);
}

}  // namespace vexlor::report
