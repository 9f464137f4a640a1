#include "platform/framework/settings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/framework/byte_file.h"
#include "platform/framework/code_page_table.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/os_file.h"
#include "platform/framework/settings_sources.h"

namespace {

constexpr std::size_t kMaxIceKeyLength = 49;
// The largest settings file read: a few lines of settings, and a larger file is refused unread.
constexpr std::uint64_t kMaxSettingsFileSize = std::uint64_t{64} * 1024;

struct SettingName {
    const char* environmentName;
    const char* fileName;
};
constexpr SettingName kIceKey{"VEXLOR_ICE_KEY_TEXT", "IceKeyText"};
constexpr SettingName kCodePage{"VEXLOR_CODE_PAGE", "CodePage"};
constexpr SettingName kFrontEnd{"VEXLOR_FRONT_END", "FrontEnd"};
constexpr SettingName kViewer{"VEXLOR_VIEWER", "Viewer"};
constexpr SettingName kOdbcTimeout{"VEXLOR_ODBC_LOGIN_TIMEOUT", "OdbcLoginTimeout"};
constexpr SettingName kDatabase{"VEXLOR_DATABASE", "Database"};
constexpr SettingName kReport{"VEXLOR_REPORT", "Report"};
constexpr SettingName kReportEncoding{"VEXLOR_REPORT_ENCODING", "ReportEncoding"};
constexpr SettingName kScanThreads{"VEXLOR_SCAN_THREADS", "ScanThreads"};
constexpr SettingName kAllSettings[] = {kIceKey,   kCodePage, kFrontEnd,       kViewer,     kOdbcTimeout,
                                        kDatabase, kReport,   kReportEncoding, kScanThreads};
constexpr int kMaxScanThreads = 64;

// What Notepad and other editors put before UTF-8 text.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

struct ConfigLine {
    int number = 0;
    std::string name;
    std::string value;
};

// "Name = value" lines, after a byte-order mark if the file starts with one; blank lines and lines
// starting with '#' are passed over.
std::vector<ConfigLine> ParseConfigLines(std::string_view configText) {
    if (configText.starts_with(kUtf8ByteOrderMark)) {
        configText.remove_prefix(kUtf8ByteOrderMark.size());
    }
    std::vector<ConfigLine> parsed;
    std::istringstream lines{std::string(configText)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos) {
            throw SettingsError("Line " + std::to_string(number) +
                                " of the configuration file is not of the form Name = value.");
        }
        parsed.push_back({number, Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))});
    }
    return parsed;
}

std::map<std::string, std::string> ParseConfigText(const std::string& configText) {
    std::map<std::string, std::string> values;
    for (ConfigLine& line : ParseConfigLines(configText)) {
        values[line.name] = std::move(line.value);
    }
    return values;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// How many letters must change, be added or be removed to turn one name into the other, case aside.
std::size_t EditDistance(std::string_view from, std::string_view to) {
    std::vector<std::size_t> previous(to.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    std::vector<std::size_t> current(to.size() + 1);
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t change = LowerAscii(from[i - 1]) == LowerAscii(to[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
        }
        std::swap(previous, current);
    }
    return previous[to.size()];
}

// The setting's name nearest to a name, if it is near enough to be a slip: a third of its letters at most.
std::string NearestSettingName(const std::string& name) {
    std::string nearest;
    std::size_t best = name.size() / 3 + 1;
    for (const SettingName& setting : kAllSettings) {
        const std::size_t distance = EditDistance(name, setting.fileName);
        if (distance < best) {
            best = distance;
            nearest = setting.fileName;
        }
    }
    return nearest;
}

class SettingSources {
public:
    SettingSources(const std::map<std::string, std::string>& environment, const std::string& configText)
        : m_environment(environment), m_file(ParseConfigText(configText)) {}

    std::optional<std::string> Find(const SettingName& name) const {
        if (const auto found = m_environment.find(name.environmentName); found != m_environment.end()) {
            return found->second;
        }
        if (const auto found = m_file.find(name.fileName); found != m_file.end()) {
            return found->second;
        }
        return std::nullopt;
    }

private:
    const std::map<std::string, std::string>& m_environment;
    std::map<std::string, std::string> m_file;
};

FrontEndChoice ParseFrontEnd(const std::string& value) {
    if (value == "auto" || value.empty()) {
        return FrontEndChoice::Automatic;
    }
    if (value == "console") {
        return FrontEndChoice::Console;
    }
    if (value == "gui") {
        return FrontEndChoice::Gui;
    }
    throw SettingsError("The front-end setting '" + value + "' is not one of auto, console or gui.");
}

// "windows-1252" keeps the code page's bytes, "UTF-8" converts; either in any case.
ReportEncoding ParseReportEncoding(const std::string& value) {
    std::string lower;
    for (const char c : value) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (lower == "windows-1252" || lower.empty()) {
        return ReportEncoding::CodePage;
    }
    if (lower == "utf-8") {
        return ReportEncoding::Utf8;
    }
    throw SettingsError("The report encoding setting '" + value + "' is not one of windows-1252 or UTF-8.");
}

// A value as a message shows it: bytes outside printable ASCII as \xNN.
std::string Printable(const std::string& value) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string printable;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            printable += c;
        } else {
            printable += std::string("\\x") + kHexDigits[byte >> 4] + kHexDigits[byte & 0xF];
        }
    }
    return printable;
}

// The scanner finds statement names and attach texts by their ASCII bytes, so the code page must hold
// the printable ASCII characters at their own bytes (EBCDIC does not).
bool KeepsPrintableAscii(const std::array<char16_t, 256>& characters) {
    for (char16_t byte = 0x20; byte < 0x7F; ++byte) {
        if (characters[byte] != byte) {
            return false;
        }
    }
    return true;
}

void CheckCodePage(const std::string& codePage) {
    const auto characters = CodePageCharacters(codePage);
    if (!characters) {
        throw SettingsError("The CodePage setting '" + Printable(codePage) +
                            "' is not a single-byte code page known to this system.");
    }
    if (!KeepsPrintableAscii(*characters)) {
        throw SettingsError("The CodePage setting '" + Printable(codePage) +
                            "' does not hold the ASCII characters at their own bytes (0x20 to 0x7E), which the "
                            "scan needs to find the statements.");
    }
}

// The value as a whole number from lowest to highest; SettingsError with the message otherwise.
int ParseNumberInRange(const std::string& value, int lowest, int highest, const std::string& message) {
    std::size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != value.size() || number < lowest || number > highest) {
        throw SettingsError(message);
    }
    return number;
}

// The user's config file as text: empty when there is none (nothing at the path, or a folder on the way
// that cannot be searched). Only a regular file of at most kMaxSettingsFileSize bytes is read; another
// one (a FIFO, a device, a folder, a larger file) is refused with SettingsError, never waited on.
std::string UserConfigText(const std::map<std::string, std::string>& environment) {
    const std::string path = UserConfigPath(environment);
    OsFileStatus status;
    if (path.empty() || !OsStatusOfPath(path, status)) {
        return {};
    }
    CFileException failure;
    try {
        if (std::optional<std::string> text = ReadSmallFile(path, kMaxSettingsFileSize, failure)) {
            return *std::move(text);
        }
    } catch (const CFileException& readFailure) {
        failure = readFailure;
    }
    throw SettingsError("The settings file '" + path + "' cannot be read: " + failure.Reason() + ".");
}

}  // namespace

Settings ParseSettings(const std::map<std::string, std::string>& environment, const std::string& configText) {
    const SettingSources sources(environment, configText);
    Settings settings;
    if (const auto key = sources.Find(kIceKey)) {
        if (key->size() > kMaxIceKeyLength) {
            throw SettingsError("The IceKeyText setting is longer than 49 characters.");
        }
        settings.iceKeyText = *key;
    }
    if (const auto codePage = sources.Find(kCodePage); codePage && !codePage->empty()) {
        CheckCodePage(*codePage);
        settings.codePage = *codePage;
    }
    if (const auto frontEnd = sources.Find(kFrontEnd)) {
        settings.frontEnd = ParseFrontEnd(*frontEnd);
    }
    if (const auto viewer = sources.Find(kViewer)) {
        settings.viewer = *viewer;
    }
    if (const auto timeout = sources.Find(kOdbcTimeout)) {
        settings.odbcLoginTimeoutSeconds = ParseNumberInRange(
            *timeout, 1, 3600, "The ODBC login time-out setting must be a number of seconds from 1 to 3600.");
    }
    if (const auto database = sources.Find(kDatabase)) {
        settings.database = *database;
    }
    if (const auto report = sources.Find(kReport)) {
        settings.report = *report;
    }
    if (const auto encoding = sources.Find(kReportEncoding)) {
        settings.reportEncoding = ParseReportEncoding(*encoding);
    }
    if (const auto threads = sources.Find(kScanThreads)) {
        settings.scanThreads = ParseNumberInRange(
            *threads, 1, kMaxScanThreads,
            "The ScanThreads setting must be a number of threads from 1 to " + std::to_string(kMaxScanThreads) + ".");
    }
    return settings;
}

std::vector<UnknownSetting> UnknownSettings(const std::string& configText) {
    std::vector<UnknownSetting> unknown;
    for (const ConfigLine& line : ParseConfigLines(configText)) {
        const bool known = std::any_of(std::begin(kAllSettings), std::end(kAllSettings),
                                       [&](const SettingName& setting) { return line.name == setting.fileName; });
        if (!known) {
            unknown.push_back({line.number, line.name, NearestSettingName(line.name)});
        }
    }
    return unknown;
}

std::string UnknownSettingWarning(const std::string& path, const UnknownSetting& unknown) {
    const std::string suggestion = unknown.nearest.empty() ? "" : " (did you mean '" + unknown.nearest + "'?)";
    return "The settings file '" + path + "', line " + std::to_string(unknown.line) + ": '" + unknown.name +
           "' is not a setting" + suggestion + "; it is ignored.";
}

Settings LoadSettings() {
    const auto environment = ProcessEnvironment();
    const std::string configText = UserConfigText(environment);
    Settings settings = ParseSettings(environment, configText);
    for (const UnknownSetting& unknown : UnknownSettings(configText)) {
        std::fprintf(stderr, "Vexlor: warning: %s\n",
                     UnknownSettingWarning(UserConfigPath(environment), unknown).c_str());
    }
    return settings;
}
