#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

enum class FrontEndChoice { Automatic, Console, Gui };

// How the report's texts are stored: in the code page, byte for byte as the database holds them, or in UTF-8.
enum class ReportEncoding { CodePage, Utf8 };

// The defaults the settings share with the parts that take them.
inline constexpr const char* kDefaultCodePage = "WINDOWS-1252";
inline constexpr int kDefaultOdbcLoginTimeoutSeconds = 15;

// The program's settings. Each comes from the environment (VEXLOR_*), else the user's config file
// (lines "Name = value": $XDG_CONFIG_HOME/vexlor/vexlor.conf on Linux, %APPDATA%\Vexlor\vexlor.conf on
// Windows), else its default.
struct Settings {
    std::string iceKeyText = "brumtoviskelan";            // VEXLOR_ICE_KEY_TEXT / IceKeyText
    std::string codePage = kDefaultCodePage;              // VEXLOR_CODE_PAGE / CodePage
    FrontEndChoice frontEnd = FrontEndChoice::Automatic;  // VEXLOR_FRONT_END / FrontEnd: auto, console, gui
    std::string viewer;  // VEXLOR_VIEWER / Viewer: command for the report; empty = default
    int odbcLoginTimeoutSeconds = kDefaultOdbcLoginTimeoutSeconds;  // VEXLOR_ODBC_LOGIN_TIMEOUT / OdbcLoginTimeout
    std::string database;  // VEXLOR_DATABASE / Database: empty = the built-in default path
    std::string report;    // VEXLOR_REPORT / Report: empty = the built-in default path
    ReportEncoding reportEncoding = ReportEncoding::CodePage;  // VEXLOR_REPORT_ENCODING / ReportEncoding
    int scanThreads = 0;  // VEXLOR_SCAN_THREADS / ScanThreads: 1 to 64; 0 = the processors, at most 8
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds settings from an environment map and the text of a config file (empty: none). Throws SettingsError.
Settings ParseSettings(const std::map<std::string, std::string>& environment, const std::string& configText);

// Reads the settings from the process environment and the user's config file. Throws SettingsError.
// A name in the file that is no setting is ignored with a warning on standard error, so that a
// misspelt setting never passes unnoticed and an older program still reads a newer file.
Settings LoadSettings();

// A line of a config file whose name is no setting: its number, the name, and the setting's name nearest
// to it (empty when none is near).
struct UnknownSetting {
    int line = 0;
    std::string name;
    std::string nearest;
};
std::vector<UnknownSetting> UnknownSettings(const std::string& configText);
// "The settings file 'PATH', line N: 'Name' is not a setting (did you mean 'Other'?); it is ignored."
std::string UnknownSettingWarning(const std::string& path, const UnknownSetting& unknown);
