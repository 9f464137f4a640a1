/*
 * Turns the program's parameters, taken one at a time, into the settings of a run. IsFlagParameter
 * tells options from values, and ParseParam stores what it is given. The two share m_nPending: an
 * option without an attached value sets it, and the next parameter fills the setting and clears
 * it. Rules that span several options wait for the last parameter. Errors leave through
 * ShowUsageAndEnd, which throws, so code after such a call can rely on the condition it checked.
 */
#include "app/scan_command_line_info.h"

#include <algorithm>
#include <cctype>

#include "app/program_version.h"
#include "platform/framework/application.h"
#include "platform/framework/message_box.h"
#include "platform/framework/text_format.h"

namespace vexlor::app {

using framework::AfxMessageBox;
using framework::MB_ICONINFORMATION;
using framework::MB_OK;
using framework::ProgramEnd;
using framework::ToUpperAscii;

const char* const kUsageText =
    "The Vexlor utility program locates potential troublesome statements in your Trelvo scripts and lists them "
    "in a report file.\r\n\r\nSyntax:\r\n  Vexlor  -a {MDB-file}  -r {report-file}  [-k {keyword}]\r\nwhere:\r\n"
    "  {MDB-file} is the Trelvo database.\r\n  {report-file} is the output file for the list.\r\n"
    "  {keyword} is a specific Kelo script statement for which to search.";

namespace {

const char* const kOptionsText =
    "\n\nOptions:\n"
    "  -a FILE             the Trelvo database to scan\n"
    "  -r FILE             the report file, created anew\n"
    "  -k KEYWORD          a statement to report after an Attach of Internet Explorer 4, instead\n"
    "                      of COMBOBOX, COMBOTEXT and LISTBOX; repeat it for more than one\n"
    "  --json[=FILE]       also write the findings as JSON to FILE ('-': standard output; without\n"
    "                      FILE beside the report, named like it with .json)\n"
    "  --sarif[=FILE]      also write them as SARIF 2.1.0, likewise (.sarif)\n"
    "  --quiet             show no progress and no completion box; failures are still shown\n"
    "  --no-viewer         never offer to open the report, never open it\n"
    "  --fail-on-findings  exit with 2 when the scan finished and found something\n"
    "  --batch             scan each DATABASE given after the options as a run of its own, the\n"
    "                      reports named after it in the folder -r names; a summary on standard\n"
    "                      output; the exit code is the worst ending\n"
    "  --jobs=N            with --batch: N runs at a time (1 to 8; default the processors, at most 8)\n"
    "  --help              show this text and exit\n"
    "  --version           show the version of the program and of its libraries and exit\n"
    "\nAn option's value may follow it directly (-aFILE) or as the next parameter; options may start\n"
    "with a slash (/a) as well. See vexlor(1) for the defaults, the settings and the exit codes.\n";

// An option as the user wrote it, for messages (a slash is shown as a minus sign).
std::string Shown(const std::string& option) {
    // A long option still has its second minus sign here, so -json is shown as '--json'.
    return "'-" + option + "'";
}

std::string PendingOptionName(std::int32_t pending) {
    switch (pending) {
    case CScanCommandLineInfo::DatabasePath:
        return "-a";
    case CScanCommandLineInfo::ReportPath:
        return "-r";
    // Stands for Keyword; callers ask only while an option is waiting for its value.
    default:
        return "-k";
    }
}

}  // namespace

std::string HelpText() {
    std::string usage = kUsageText;
    // The usage text has the line ends of the box; printed text needs the line feeds alone.
    usage.erase(std::remove(usage.begin(), usage.end(), '\r'), usage.end());
    return usage + kOptionsText;
}

void CScanCommandLineInfo::ShowUsageAndEnd(const std::string& problem) const {
    // Flushed first, so that the reason is already out when the box opens.
    m_err << "Vexlor: " << problem << '\n' << std::flush;
    AfxMessageBox(m_frontEnd, kUsageText, MB_ICONINFORMATION | MB_OK);
    throw ProgramEnd(1);
}

void CScanCommandLineInfo::PrintAndEnd(const std::string& text) const {
    m_out << text << std::flush;
    // The stream is tested after the flush, because a failed write may show only then.
    throw ProgramEnd(m_out ? 0 : 1);
}

bool CScanCommandLineInfo::IsFlagParameter(const std::string& rawParam) const {
    // An empty parameter is a value, and front() must not be called on it.
    if (rawParam.empty()) {
        return false;
    }
    if (rawParam.front() == '-') {
        return true;
    }
    // In "-a /data/x.mdb" the slash begins a path, as -a is still waiting; with nothing pending,
    // "/a" is an option.
    return rawParam.front() == '/' && m_nPending == None && !m_bBatch;
}

void CScanCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool isLast) {
    ParseOneParam(param, isFlag, isLast);
    if (isLast) {
        // Options may come in any order, for example --jobs=2 before --batch, so conflicts can be
        // judged only after the last one.
        CheckBatch();
    }
}

void CScanCommandLineInfo::ParseOneParam(const std::string& param, bool isFlag, bool isLast) {
    const std::int32_t pending = m_nPending;
    // Plain parameters count as databases only once --batch has been seen; one placed before it is
    // refused below.
    if (pending == None && !isFlag && m_bBatch) {
        m_batchDatabases.push_back(param);
        return;
    }
    if (pending == None && !isFlag) {
        ShowUsageAndEnd("'" + param + "' is not an option; a database needs -a before it, a report -r");
    }
    // "-a -r out.txt" ends here instead of taking "-r" as the database. A value that starts with a
    // minus sign has to be attached to its option.
    if (pending != None && isFlag) {
        ShowUsageAndEnd(PendingOptionName(pending) + " needs a value, but the option " + Shown(param) + " follows it");
    }
    switch (pending) {
    case DatabasePath:
        m_strDatabase = param;
        m_nPending = None;
        return;
    case ReportPath:
        m_strReport = param;
        m_nPending = None;
        return;
    case Keyword:
        if (param.empty()) {
            ShowUsageAndEnd("-k needs a keyword, but the parameter after it is empty");
        }
        // The list grows with each -k: foo and then bar give a tab, FOO, a tab, BAR.
        m_strKeywords += '\t' + ToUpperAscii(param);
        m_nPending = None;
        return;
    default:
        break;
    }
    ParseOption(param);
    // No further parameter will come to supply the value.
    if (isLast && m_nPending != None) {
        ShowUsageAndEnd(PendingOptionName(m_nPending) + " needs a value after it");
    }
}

void CScanCommandLineInfo::CheckBatch() const {
    // A report that was not asked for holds no value and so never equals "-".
    if (m_strJsonPath == "-" && m_strSarifPath == "-") {
        ShowUsageAndEnd("--json=- and --sarif=- would both write to standard output");
    }
    if (!m_bBatch) {
        if (m_nJobs) {
            ShowUsageAndEnd("--jobs is an option of --batch");
        }
        return;
    }
    if (m_batchDatabases.empty()) {
        ShowUsageAndEnd("--batch needs the databases after the options");
    }
    if (!m_strDatabase.empty()) {
        ShowUsageAndEnd("--batch takes its databases as parameters, not with -a");
    }
    for (const std::optional<std::string>* path : {&m_strJsonPath, &m_strSarifPath}) {
        // Bare --json stores an empty path and passes; a named file or "-" is refused.
        if (*path && !(*path)->empty()) {
            ShowUsageAndEnd("with --batch, --json and --sarif take no file: each goes beside its report");
        }
    }
}

void CScanCommandLineInfo::ParseOption(const std::string& option) {
    if (option.empty()) {
        ShowUsageAndEnd("a lone '-' or '/' is not an option");
    }
    // The cast matters because tolower is undefined for negative char values. Short options work
    // in either case, while long names must match exactly.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(option.front())));
    const bool valueAttached = option.size() > 1;
    const std::string value = valueAttached ? option.substr(1) : std::string();
    switch (letter) {
    case 'a':
        ParsePathOption(DatabasePath, valueAttached, value, m_strDatabase);
        break;
    case 'r':
        ParsePathOption(ReportPath, valueAttached, value, m_strReport);
        break;
    case 'k':
        if (!valueAttached) {
            m_nPending = Keyword;
        } else {
            m_strKeywords += '\t' + ToUpperAscii(value);
        }
        break;
    // One sign is already gone, so "--quiet" arrives as "-quiet" and the rest is its name.
    case '-':
        ParseLongOption(value);
        break;
    default:
        ShowUsageAndEnd("unknown option " + Shown(option));
    }
}

void CScanCommandLineInfo::ParseLongOption(const std::string& option) {
    // Only the first equals sign splits, so "json=a=b.txt" names the file a=b.txt. Without one,
    // substr takes the whole text as the name.
    const std::size_t equals = option.find('=');
    const std::string name = option.substr(0, equals);
    const std::optional<std::string> value =
        equals == std::string::npos ? std::nullopt : std::optional<std::string>(option.substr(equals + 1));
    if (name == "json" || name == "sarif") {
        // An empty stored path already means a file beside the report, so "--json=" is refused
        // rather than read as bare --json.
        if (value && value->empty()) {
            ShowUsageAndEnd("'--" + option + "' needs a file name after '=' ('-' for standard output)");
        }
        (name == "json" ? m_strJsonPath : m_strSarifPath) = value.value_or(std::string());
        return;
    }
    if (name == "jobs") {
        ParseJobs(option, value);
        return;
    }
    bool* const flag = name == "quiet"              ? &m_bQuiet
                       : name == "no-viewer"        ? &m_bNoViewer
                       : name == "fail-on-findings" ? &m_bFailOnFindings
                       : name == "batch"            ? &m_bBatch
                                                    : nullptr;
    const bool printing = name == "help" || name == "version";
    // Unknown names are sorted out before the check for a value, so "--foo=1" is reported as
    // unknown.
    if (flag == nullptr && !printing) {
        ShowUsageAndEnd("unknown option '--" + option + "'");
    }
    if (value) {
        ShowUsageAndEnd("the option '--" + name + "' takes no value");
    }
    if (flag != nullptr) {
        *flag = true;
        return;
    }
    // Takes effect at once: parameters after --help or --version are neither read nor checked.
    PrintAndEnd(name == "help" ? HelpText() : VersionText());
}

void CScanCommandLineInfo::ParseJobs(const std::string& option, const std::optional<std::string>& value) {
    // Exactly one digit passes, so "08", "10" and a missing value all fail.
    const bool isNumber = value && value->size() == 1 && (*value)[0] >= '1' && (*value)[0] <= '8';
    if (!isNumber) {
        ShowUsageAndEnd("'--" + option + "' needs a number of runs from 1 to 8 after '='");
    }
    m_nJobs = (*value)[0] - '0';
}

void CScanCommandLineInfo::ParsePathOption(Pending pending, bool valueAttached, const std::string& value,
                                           std::string& path) {
    if (!valueAttached) {
        // The path stays untouched for now; ParseOneParam stores the next parameter in it.
        m_nPending = pending;
    } else if (!path.empty()) {
        ShowUsageAndEnd(PendingOptionName(pending) + " was given its value already; '" + value +
                        "' would be a second one");
    } else {
        path = value;
    }
}

}  // namespace vexlor::app
