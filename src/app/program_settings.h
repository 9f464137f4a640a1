#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/framework/settings.h"

namespace vexlor::app {

// The program's name: it names the folder of its settings file and captions its message boxes.
inline constexpr const char* kApplicationName = "Vexlor";

enum class FrontEndChoice { Automatic, Console, Gui };

// The program's settings. Each comes from the environment (VEXLOR_*), else the user's config file
// (lines "Name = value": $XDG_CONFIG_HOME/vexlor/vexlor.conf on Linux, %APPDATA%\Vexlor\vexlor.conf on
// Windows), else its default.
struct Settings {
    std::string iceKeyText = "brumtoviskelan";            // VEXLOR_ICE_KEY_TEXT / IceKeyText
    std::string codePage = framework::kDefaultCodePage;   // VEXLOR_CODE_PAGE / CodePage
    FrontEndChoice frontEnd = FrontEndChoice::Automatic;  // VEXLOR_FRONT_END / FrontEnd: auto, console, gui
    std::string viewer;  // VEXLOR_VIEWER / Viewer: command for the report; empty = default
    int odbcLoginTimeoutSeconds =
        framework::kDefaultOdbcLoginTimeoutSeconds;  // VEXLOR_ODBC_LOGIN_TIMEOUT / OdbcLoginTimeout
    std::string database;                            // VEXLOR_DATABASE / Database: empty = the built-in default path
    std::string report;                              // VEXLOR_REPORT / Report: empty = the built-in default path
    framework::ReportEncoding reportEncoding =
        framework::ReportEncoding::CodePage;  // VEXLOR_REPORT_ENCODING / ReportEncoding
    int scanThreads = 0;  // VEXLOR_SCAN_THREADS / ScanThreads: 1 to 64; 0 = the processors, at most 8
};

// Builds settings from an environment map and the text of a config file (empty: none). Throws SettingsError.
Settings ParseSettings(const std::map<std::string, std::string>& environment, const std::string& configText);

// Reads the settings from the process environment and the user's config file. Throws SettingsError.
// A name in the file that is no setting is ignored with a warning on standard error, so that a
// misspelt setting never passes unnoticed and an older program still reads a newer file.
Settings LoadSettings();

// The lines of a config file whose names are none of the program's settings.
std::vector<framework::UnknownSetting> UnknownSettings(const std::string& configText);

}  // namespace vexlor::app
