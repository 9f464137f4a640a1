#include "report/sarif_report.h"

#include <string_view>

#include "platform/framework/text_format.h"
#include "report/file_uri.h"

namespace vexlor::report {

using framework::FormatText;
using framework::TextOutput;
using scanner::Finding;
using scanner::FindingKind;
using scanner::ScanCounterSet;

namespace {

struct Rule {
    FindingKind kind;
    const char* id;
    const char* name;
    const char* shortDescription;
    const char* help;
};

// In the order of their ruleIndex.
constexpr Rule kRules[] = {
    {FindingKind::RawAttach, "VEX001", "RawInternetExplorerAttach",
     "Attach statement that names Internet Explorer 4 directly",
     "The Attach statement's target names ~IEXPLORE.EXE~ or ~IE4.EXE~. The statements after it drive Internet "
     "Explorer 4; review the suspect statements that follow."},
    {FindingKind::MappedAttach, "VEX002", "MappedInternetExplorerAttach",
     "Attach statement whose alias maps to Internet Explorer 4",
     "The alias table ZV_MAP_ATTACH_ALIAS maps the Attach statement's target to IEXPLORE.EXE or IE4.EXE. It is "
     "reported because a suspect statement follows it."},
    {FindingKind::SuspectStatement, "VEX003", "SuspectStatementAfterAttach",
     "Suspect statement after an Attach of Internet Explorer 4",
     "A statement named in the suspect list (COMBOBOX, COMBOTEXT and LISTBOX, or the keywords given with -k) "
     "follows an Attach of Internet Explorer 4 in the same script and may need correcting."},
};

std::size_t RuleIndex(FindingKind kind) {
    for (std::size_t index = 0; index < std::size(kRules); ++index) {
        if (kRules[index].kind == kind) {
            return index;
        }
    }
    return 0;
}

void AppendText(std::string& json, std::string_view name, std::string_view utf8Text) {
    AppendJsonString(json, name);
    json += ": {";
    AppendJsonMember(json, "text", utf8Text);
    json += "}";
}

std::string DriverJson(const RunDescription& run) {
    std::string json = "      \"tool\": {\"driver\": {";
    AppendJsonMember(json, "name", run.toolName);
    json += ", ";
    AppendJsonMember(json, "version", run.toolVersion);
    json += ",\n        \"rules\": [";
    for (std::size_t index = 0; index < std::size(kRules); ++index) {
        const Rule& rule = kRules[index];
        json += index == 0 ? "\n          {" : ",\n          {";
        AppendJsonMember(json, "id", rule.id);
        json += ", ";
        AppendJsonMember(json, "name", rule.name);
        json += ",\n           ";
        AppendText(json, "shortDescription", rule.shortDescription);
        json += ",\n           ";
        AppendText(json, "help", rule.help);
        json += ",\n           \"defaultConfiguration\": {\"level\": \"warning\"}}";
    }
    json += "\n        ]}},\n";
    return json;
}

}  // namespace

const char* SarifRuleId(FindingKind kind) {
    return kRules[RuleIndex(kind)].id;
}

SarifReport::SarifReport(TextOutput& file, const std::string& codePage) : m_file(file), m_utf8(codePage) {
}

void SarifReport::BeginRun(const RunDescription& run) {
    m_databaseUri = FileUriOf(run.databasePath);
    std::string json =
        "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n"
        "  \"runs\": [\n    {\n";
    json += DriverJson(run);
    json += "      \"artifacts\": [{\"location\": {";
    AppendJsonMember(json, "uri", m_databaseUri);
    json += "}}],\n      \"results\": [";
    m_file.WriteString(json);
}

void SarifReport::BeginScript(const std::string& name) {
    m_scriptName = m_utf8.Convert(name);
}

void SarifReport::AddFinding(const Finding& finding) {
    m_piece = m_anyResult ? ",\n        {" : "\n        {";
    m_anyResult = true;
    AppendJsonMember(m_piece, "ruleId", SarifRuleId(finding.kind));
    m_piece += ", \"ruleIndex\": ";
    m_piece += std::to_string(RuleIndex(finding.kind));
    m_piece += ", \"level\": \"warning\", ";
    AppendText(m_piece, "message", m_utf8.Convert(finding.storedLine));
    m_piece += ",\n         \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {";
    AppendJsonMember(m_piece, "uri", m_databaseUri);
    m_piece +=
        FormatText(", \"index\": 0}, \"region\": {\"startLine\": %ld}},\n", static_cast<long>(finding.lineNumber));
    m_piece += "           \"logicalLocations\": [{";
    AppendJsonMember(m_piece, "name", m_scriptName);
    m_piece += ", \"kind\": \"module\"}]}]}";
    m_file.WriteString(m_piece);
}

void SarifReport::EndRun(const ScanCounterSet& counters, const ScanEnding& ending) {
    std::string json = m_anyResult ? "\n      ],\n" : "],\n";
    json += "      \"invocations\": [{";
    json += ending.stop ? "\"executionSuccessful\": false" : "\"executionSuccessful\": true";
    if (ending.stop) {
        json += ",\n        \"toolExecutionNotifications\": [{\"level\": \"error\", ";
        std::string text = StoppedScanSentence(*ending.stop, ending.scriptCount, counters.ScriptsScanned);
        if (ending.databaseError && ending.databaseError->details) {
            text += FormatText(" Database error %ld: ", static_cast<long>(ending.databaseError->details->errorCode)) +
                    ending.databaseError->details->description;
        }
        AppendText(json, "message", text);
        json += "}]";
    }
    json += "}]\n    }\n  ]\n}\n";
    m_file.WriteString(json);
}

}  // namespace vexlor::report
