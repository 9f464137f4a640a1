#include "report/json_report.h"

#include <string_view>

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

}  // namespace

JsonReport::JsonReport(TextOutput& file, const std::string& codePage) : m_file(file), m_utf8(codePage) {
}

void JsonReport::BeginRun(const RunDescription& run) {
    std::string json = "{\n  \"tool\": {";
    AppendJsonMember(json, "name", run.toolName);
    json += ", ";
    AppendJsonMember(json, "version", run.toolVersion);
    json += "},\n  ";
    AppendJsonMember(json, "database", run.databasePath);
    json += ",\n  ";
    AppendJsonMember(json, "startTime", run.startTime);
    json += ",\n  \"scripts\": [";
    m_file.WriteString(json);
}

void JsonReport::BeginScript(const std::string& name) {
    EndScript();
    m_scriptName = &name;
}

void JsonReport::AddFinding(const Finding& finding) {
    m_piece.clear();
    if (!m_scriptOpen) {
        m_piece += m_anyScript ? ",\n    {" : "\n    {";
        AppendJsonMember(m_piece, "name", m_utf8.Convert(*m_scriptName));
        m_piece += ", \"findings\": [\n";
        m_scriptOpen = true;
        m_anyScript = true;
    } else {
        m_piece += ",\n";
    }
    m_piece += "      {";
    AppendJsonMember(m_piece, "kind", KindName(finding.kind));
    m_piece += ", ";
    AppendJsonNumber(m_piece, "line", finding.lineNumber);
    m_piece += ", ";
    AppendJsonMember(m_piece, "text", m_utf8.Convert(finding.storedLine));
    if (finding.kind == FindingKind::SuspectStatement) {
        m_piece += ", ";
        AppendJsonMember(m_piece, "keyword", m_utf8.Convert(finding.keyword));
    } else if (finding.kind == FindingKind::MappedAttach) {
        m_piece += ", ";
        AppendJsonMember(m_piece, "alias", m_utf8.Convert(finding.alias));
        m_piece += ", ";
        AppendJsonMember(m_piece, "module", m_utf8.Convert(finding.module));
    }
    m_piece += "}";
    m_file.WriteString(m_piece);
}

void JsonReport::EndScript() {
    if (m_scriptOpen) {
        m_file.WriteString("\n    ]}");
        m_scriptOpen = false;
    }
}

void JsonReport::EndRun(const ScanCounterSet& counters, const ScanEnding& ending) {
    EndScript();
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
