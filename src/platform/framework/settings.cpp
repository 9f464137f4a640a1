#include "platform/framework/settings.h"

#include <array>
#include <memory>
#include <optional>
#include <sstream>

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

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "Name = value" lines; blank lines and lines starting with '#' are passed over.
std::map<std::string, std::string> ParseConfigText(const std::string& configText) {
    std::map<std::string, std::string> values;
    std::istringstream lines(configText);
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
        values[Trim(trimmed.substr(0, equals))] = Trim(trimmed.substr(equals + 1));
    }
    return values;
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

int ParseTimeout(const std::string& value) {
    std::size_t used = 0;
    int seconds = 0;
    try {
        seconds = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != value.size() || seconds < 1 || seconds > 3600) {
        throw SettingsError("The ODBC login time-out setting must be a number of seconds from 1 to 3600.");
    }
    return seconds;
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
        settings.odbcLoginTimeoutSeconds = ParseTimeout(*timeout);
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
    return settings;
}

Settings LoadSettings() {
    const auto environment = ProcessEnvironment();
    return ParseSettings(environment, UserConfigText(environment));
}
