#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexlor::framework {

// How the report's texts are stored: in the code page, byte for byte as the database holds them, or in UTF-8.
enum class ReportEncoding { CodePage, Utf8 };

// The defaults the settings share with the parts that take them.
inline constexpr const char* kDefaultCodePage = "WINDOWS-1252";
inline constexpr int kDefaultOdbcLoginTimeoutSeconds = 15;

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A setting's name in the environment and in the settings file.
struct SettingName {
    const char* environmentName;
    const char* fileName;
};

// The values of a program's settings as texts: each from the environment, else from the settings file's
// "Name = value" lines (after a byte-order mark if the file starts with one; blank lines and lines
// starting with '#' are passed over). Throws SettingsError for a line of another form.
// It refers to the environment it is given, which must outlive it.
class SettingSources {
public:
    SettingSources(const std::map<std::string, std::string>& environment, const std::string& configText);

    std::optional<std::string> Find(const SettingName& name) const;

private:
    const std::map<std::string, std::string>& m_environment;
    std::map<std::string, std::string> m_file;
};

// The value as a whole number from lowest to highest; SettingsError with the message otherwise.
int ParseNumberInRange(const std::string& value, int lowest, int highest, const std::string& message);

// A value as a message shows it: bytes outside printable ASCII as \xNN.
std::string Printable(const std::string& value);

// A line of a config file whose name is no setting: its number, the name, and the setting's name nearest
// to it (empty when none is near).
struct UnknownSetting {
    int line = 0;
    std::string name;
    std::string nearest;
};
// The lines of a config file whose names are none of the settings'.
std::vector<UnknownSetting> UnknownSettings(const std::string& configText, std::span<const SettingName> settings);
// "The settings file 'PATH', line N: 'Name' is not a setting (did you mean 'Other'?); it is ignored."
std::string UnknownSettingWarning(const std::string& path, const UnknownSetting& unknown);

// The settings file at path as text: empty when there is none (an empty path, nothing at the path, or a
// folder on the way that cannot be searched). Only a regular file of at most 64 KiB is read; another
// one (a FIFO, a device, a folder, a larger file) is refused with SettingsError, never waited on.
std::string ReadSettingsFile(const std::string& path);

}  // namespace vexlor::framework
