/*
 * Writes the report of a run as a SARIF 2.1.0 log with a single run in it. BeginRun writes the
 * tool with its rules and the database as the only artifact, and leaves the results array open;
 * WriteSection adds the results of a script, and EndRun closes the array and adds the invocation.
 * Results point back into the head by position, through ruleIndex and the artifact index, so the
 * two must agree. The formatter starts its results with a comma, and the report drops the first
 * one of the run.
 */
#include "report/sarif_report.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/framework/text_format.h"
#include "report/file_uri.h"
#include "report/json_text.h"

namespace vexlor::report {

using framework::FormatText;
using framework::TextOutput;
using scanner::Finding;
using scanner::FindingKind;
using scanner::ScanCounterSet;

namespace {

// One entry serves both the rule's description in the head and the id and index in the results.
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

// The position in kRules is also the position in the rules array that DriverJson writes, so a
// mapped attach gives 1, the index of VEX002. A kind without an entry would be reported as the
// first rule.
std::size_t RuleIndex(FindingKind kind) {
    for (std::size_t index = 0; index < std::size(kRules); ++index) {
        if (kRules[index].kind == kind) {
            return index;
        }
    }
    return 0;
}

// Appends a member whose value is an object with a single text member, the form SARIF gives its
// messages and descriptions.
void AppendText(std::string& json, std::string_view name, std::string_view utf8Text) {
    AppendJsonString(json, name);
    json += ": {";
    AppendJsonMember(json, "text", utf8Text);
    json += "}";
}

std::string DriverJson(const RunDescription& run) {
    std::string json = "      \"tool\": {\"driver\": {";
    AppendJsonToolMembers(json, run.toolName, run.toolVersion);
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
    // Closes the rules array, the driver and the tool; the comma is for the artifacts that
    // BeginRun writes next.
    json += "\n        ]}},\n";
    return json;
}

// Formats a script's results, each after a comma: the report leaves out the run's first one.
class SarifScriptFormatter : public ScriptFormatter {
public:
    SarifScriptFormatter(const std::string& codePage, const std::string& databaseUri)
        : m_utf8(codePage), m_databaseUri(databaseUri) {}

    // Assigning to the string copies the converted name, which must outlast the Convert of each
    // stored line in AddFinding.
    void BeginScript(const std::string& name) override { m_scriptName = m_utf8.Convert(name); }
    void AddFinding(const Finding& finding) override {
        // The comma must be the very first character, since WriteSection removes exactly one from
        // the front of the run's first section.
        m_section += ",\n        {";
        AppendJsonMember(m_section, "ruleId", SarifRuleId(finding.kind));
        m_section += ", \"ruleIndex\": ";
        m_section += std::to_string(RuleIndex(finding.kind));
        m_section += ", \"level\": \"warning\", ";
        AppendText(m_section, "message", m_utf8.Convert(finding.storedLine));
        m_section += ",\n         \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {";
        AppendJsonMember(m_section, "uri", m_databaseUri);
        // Index 0 is the database, the only entry of the artifacts array.
        m_section +=
            FormatText(", \"index\": 0}, \"region\": {\"startLine\": %ld}},\n", static_cast<long>(finding.lineNumber));
        m_section += "           \"logicalLocations\": [{";
        AppendJsonMember(m_section, "name", m_scriptName);
        // Closes, from the inside out, the logical location, its array, the location, the
        // locations array and the result.
        m_section += ", \"kind\": \"module\"}]}]}";
    }
    void MoveSectionsTo(std::vector<std::string>& sections) override {
        sections.push_back(std::exchange(m_section, {}));
    }

private:
    CodePageToUtf8 m_utf8;
    const std::string& m_databaseUri;  // the report's, set when the run begins
    std::string m_scriptName;          // in UTF-8
    std::string m_section;
};

}  // namespace

const char* SarifRuleId(FindingKind kind) {
    return kRules[RuleIndex(kind)].id;
}

SarifReport::SarifReport(TextOutput& file, const std::string& codePage) : m_file(file), m_codePage(codePage) {
    // The formatter made here refers to m_databaseUri while no run has begun; it sees the value
    // BeginRun assigns later because it holds a reference, not a copy. The report must therefore
    // outlive the use of its formatters.
    UseOwnFormatter(SarifReport::NewScriptFormatter());
}

void SarifReport::BeginRun(const RunDescription& run) {
    // Set before any finding is formatted, so that the results and the artifact carry the same
    // URI.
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

std::unique_ptr<ScriptFormatter> SarifReport::NewScriptFormatter() const {
    return std::make_unique<SarifScriptFormatter>(m_codePage, m_databaseUri);
}

void SarifReport::WriteSection(const std::string& section) {
    // The section must not be empty: substr(1) throws std::out_of_range on an empty one. For the
    // run's first section it drops the leading comma, so ",\n {" follows the opening bracket as
    // "\n {"; later sections keep theirs as the separator.
    m_file.WriteString(m_anyResult ? std::string_view(section) : std::string_view(section).substr(1));
    m_anyResult = true;
}

void SarifReport::EndRun(const ScanCounterSet& counters, const ScanEnding& ending) {
    // Comes before m_anyResult is read, as a section written here belongs inside the results array
    // and changes how it is closed.
    WritePendingScript();
    std::string json = m_anyResult ? "\n      ],\n" : "],\n";
    json += "      \"invocations\": [{";
    // Any stop counts as unsuccessful, a cancel or quit request as much as a database error.
    json += ending.stop ? "\"executionSuccessful\": false" : "\"executionSuccessful\": true";
    if (ending.stop) {
        json += ",\n        \"toolExecutionNotifications\": [{\"level\": \"error\", ";
        std::string text = StoppedScanSentence(*ending.stop, ending.scriptCount, counters.ScriptsScanned);
        // The error is added only when it has details; without them the notification holds just
        // the sentence about the stop. The description is joined on after FormatText, so a percent
        // sign in it is not taken as a format.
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
