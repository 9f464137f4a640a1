#pragma once

#include <map>
#include <stdexcept>
#include <string>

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
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds settings from an environment map and the text of a config file (empty: none). Throws SettingsError.
Settings ParseSettings(const std::map<std::string, std::string>& environment, const std::string& configText);

// Reads the settings from the process environment and the user's config file. Throws SettingsError.
Settings LoadSettings();
