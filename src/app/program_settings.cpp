/*
 * Builds the program's settings from the environment and the user's config file. LoadSettings
 * fetches both texts and hands them to ParseSettings, which looks up each name, checks the values
 * that have a limited form and leaves the default where nothing is found. A bad value ends the
 * parse with SettingsError, so no half-read settings reach the caller. After a good parse,
 * LoadSettings goes over the same file text again to warn of names it does not know.
 */
#include "app/program_settings.h"

#include <array>
#include <cstdio>

#include "platform/framework/code_page_table.h"
#include "platform/framework/settings_sources.h"

namespace vexlor::app {

using framework::CodePageCharacters;
using framework::ParseNumberInRange;
using framework::Printable;
using framework::ProcessEnvironment;
using framework::ReadSettingsFile;
using framework::ReportEncoding;
using framework::SettingName;
using framework::SettingsError;
using framework::SettingSources;
using framework::UnknownSetting;
using framework::UnknownSettings;
using framework::UnknownSettingWarning;
using framework::UserConfigPath;

namespace {

// Counted in bytes, the limit included: 49 pass, 50 are refused.
constexpr std::size_t kMaxIceKeyLength = 49;

constexpr SettingName kIceKey{"VEXLOR_ICE_KEY_TEXT", "IceKeyText"};
constexpr SettingName kCodePage{"VEXLOR_CODE_PAGE", "CodePage"};
constexpr SettingName kFrontEnd{"VEXLOR_FRONT_END", "FrontEnd"};
constexpr SettingName kViewer{"VEXLOR_VIEWER", "Viewer"};
constexpr SettingName kOdbcTimeout{"VEXLOR_ODBC_LOGIN_TIMEOUT", "OdbcLoginTimeout"};
constexpr SettingName kDatabase{"VEXLOR_DATABASE", "Database"};
constexpr SettingName kReport{"VEXLOR_REPORT", "Report"};
constexpr SettingName kReportEncoding{"VEXLOR_REPORT_ENCODING", "ReportEncoding"};
constexpr SettingName kScanThreads{"VEXLOR_SCAN_THREADS", "ScanThreads"};
// Each name that ParseSettings looks up must stand here too; one left out would still take effect,
// yet be reported as unknown when the config file holds it.
constexpr SettingName kAllSettings[] = {kIceKey,   kCodePage, kFrontEnd,       kViewer,     kOdbcTimeout,
                                        kDatabase, kReport,   kReportEncoding, kScanThreads};
constexpr int kMaxScanThreads = 64;

// Compares exactly, case included: "gui" is accepted, "GUI" throws. An empty value counts as auto.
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
        // Folds only A to Z by arithmetic, so the result does not depend on the locale: 'U' (85)
        // becomes 85 - 65 + 97 = 117, 'u'.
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

// The scanner finds statement names and attach texts by their ASCII bytes, so the code page must hold
// the printable ASCII characters at their own bytes (EBCDIC does not).
bool KeepsPrintableAscii(const std::array<char16_t, 256>& characters) {
    // Covers 0x20 to 0x7E, 95 characters; control bytes and those from 0x7F up may map to
    // anything.
    for (char16_t byte = 0x20; byte < 0x7F; ++byte) {
        if (characters[byte] != byte) {
            return false;
        }
    }
    return true;
}

// Tells an unknown code page from an unsuitable one. The table must be found before it is
// dereferenced, so the order of the two checks matters.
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

}  // namespace

// Settings are checked in the order below and the first bad one throws, so a user with two
// mistakes sees them one at a time.
Settings ParseSettings(const std::map<std::string, std::string>& environment, const std::string& configText) {
    const SettingSources sources(environment, configText);
    Settings settings;
    if (const auto key = sources.Find(kIceKey)) {
        if (key->size() > kMaxIceKeyLength) {
            throw SettingsError("The IceKeyText setting is longer than 49 characters.");
        }
        // A key that is found replaces the default even when it is empty.
        settings.iceKeyText = *key;
    }
    // An empty code page keeps the default instead of being refused as unknown.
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
        // The range starts at 1, so the 0 that stands for the processors comes from leaving the
        // setting out, not from writing it.
        settings.scanThreads = ParseNumberInRange(
            *threads, 1, kMaxScanThreads,
            "The ScanThreads setting must be a number of threads from 1 to " + std::to_string(kMaxScanThreads) + ".");
    }
    return settings;
}

std::vector<UnknownSetting> UnknownSettings(const std::string& configText) {
    // Calls the framework's overload with the table of known names; the second argument keeps this
    // from calling itself.
    return UnknownSettings(configText, kAllSettings);
}

Settings LoadSettings() {
    const auto environment = ProcessEnvironment();
    const std::string path = UserConfigPath(environment, kApplicationName);
    const std::string configText = ReadSettingsFile(path);
    // Parsing comes before the warnings: when a value is refused, the error leaves here and no
    // unknown name is reported.
    Settings settings = ParseSettings(environment, configText);
    for (const UnknownSetting& unknown : UnknownSettings(configText)) {
        std::fprintf(stderr, "Vexlor: warning: %s\n", UnknownSettingWarning(path, unknown).c_str());
    }
    return settings;
}

}  // namespace vexlor::app
