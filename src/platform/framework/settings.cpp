/*
 * Reads "Name = value" settings, looks values up with the environment ahead of the file, and words
 * the complaints about bad ones. ReadSettingsFile supplies the text; SettingSources and
 * UnknownSettings each parse it through ParseConfigLines, the first to answer lookups, the second
 * to find names that match no setting and suggest a near one. Malformed lines, unreadable files
 * and numbers out of range surface as SettingsError.
 */
#include "platform/framework/settings.h"

#include <algorithm>
#include <numeric>
#include <sstream>
#include <string_view>

#include "platform/framework/byte_file.h"
#include "platform/framework/file_exception.h"
#include "platform/framework/os_file.h"
#include "platform/framework/settings_sources.h"

namespace vexlor::framework {

namespace {

// The largest settings file read: a few lines of settings, and a larger file is refused unread.
constexpr std::uint64_t kMaxSettingsFileSize = std::uint64_t{64} * 1024;

// What Notepad and other editors put before UTF-8 text.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Strips spaces, tabs and carriage returns from both ends, so files with CR LF line ends parse
// like those with LF. For "  a b " first is 2 and last is 4, which keeps 3 characters.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// One accepted line: its number counts from 1 and includes blank and comment lines, so it matches
// what an editor shows.
struct ConfigLine {
    int number = 0;
    std::string name;
    std::string value;
};

// "Name = value" lines, after a byte-order mark if the file starts with one; blank lines and lines
// starting with '#' are passed over.
std::vector<ConfigLine> ParseConfigLines(std::string_view configText) {
    // Left in place, the mark would become part of the first name, or hide a '#' that starts the
    // first line.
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
        // Only the first '=' separates, so "A = b=c" gives the name "A" and the value "b=c".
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
        // A name given twice keeps the value of its last line.
        values[line.name] = std::move(line.value);
    }
    return values;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// How many letters must change, be added or be removed to turn one name into the other, case aside.
std::size_t EditDistance(std::string_view from, std::string_view to) {
    // Row by row edit distance that keeps just two rows: previous[j] is the cost of turning the
    // letters of from handled so far into the first j letters of to. The first row is 0, 1, 2 and
    // so on, since from nothing j letters must be added.
    std::vector<std::size_t> previous(to.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    std::vector<std::size_t> current(to.size() + 1);
    for (std::size_t i = 1; i <= from.size(); ++i) {
        // Turning i letters into an empty text takes i removals.
        current[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t change = LowerAscii(from[i - 1]) == LowerAscii(to[j - 1]) ? 0 : 1;
            // The cheapest of removing a letter of from, adding a letter of to, or changing one
            // into the other, which is free when they match. "Prot" to "Port" costs 2, as swapped
            // neighbours count as two changes.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
        }
        std::swap(previous, current);
    }
    // The swap has put the last finished row into previous; for an empty from it is still the
    // first row, giving the length of to.
    return previous[to.size()];
}

// The setting's name nearest to a name, if it is near enough to be a slip: a third of its letters at most.
std::string NearestSettingName(const std::string& name, std::span<const SettingName> settings) {
    std::string nearest;
    // One more than the largest distance allowed, since the test below is strict: a 7-letter name
    // starts at 7 / 3 + 1 = 3 and accepts at most 2. A 2-letter name starts at 1, so only a
    // difference in case passes. Among equally near names the first listed wins.
    std::size_t best = name.size() / 3 + 1;
    for (const SettingName& setting : settings) {
        const std::size_t distance = EditDistance(name, setting.fileName);
        if (distance < best) {
            best = distance;
            nearest = setting.fileName;
        }
    }
    return nearest;
}

}  // namespace

// Changes A-Z only, whatever the locale; other bytes, such as those of accented letters, stay as
// they are.
std::string LowerCaseName(const std::string& applicationName) {
    std::string lower;
    for (const char c : applicationName) {
        lower += LowerAscii(c);
    }
    return lower;
}

SettingSources::SettingSources(const std::map<std::string, std::string>& environment, const std::string& configText)
    : m_environment(environment), m_file(ParseConfigText(configText)) {
}

std::optional<std::string> SettingSources::Find(const SettingName& name) const {
    // A variable that is set but empty still counts as found and hides the file's value.
    if (const auto found = m_environment.find(name.environmentName); found != m_environment.end()) {
        return found->second;
    }
    // File names match exactly, case included.
    if (const auto found = m_file.find(name.fileName); found != m_file.end()) {
        return found->second;
    }
    return std::nullopt;
}

// The value as a whole number from lowest to highest; SettingsError with the message otherwise.
int ParseNumberInRange(const std::string& value, int lowest, int highest, const std::string& message) {
    std::size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(value, &used);
    } catch (const std::exception&) {
        // Text that is no number, or one too large for int, makes stoi throw; zero characters used
        // then fails the length test for any non-empty value.
        used = 0;
    }
    // stoi stops at the first character it cannot use, so "12x" gives 12 with 2 of 3 characters
    // used and is refused.
    if (used != value.size() || number < lowest || number > highest) {
        throw SettingsError(message);
    }
    return number;
}

// A value as a message shows it: bytes outside printable ASCII as \xNN.
std::string Printable(const std::string& value) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string printable;
    for (const char c : value) {
        // char may be signed; without the cast a byte such as 0xE9 would be negative and index
        // outside the digits. Here its halves 0xE and 9 give \xE9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            printable += c;
        } else {
            printable += std::string("\\x") + kHexDigits[byte >> 4] + kHexDigits[byte & 0xF];
        }
    }
    return printable;
}

std::vector<UnknownSetting> UnknownSettings(const std::string& configText, std::span<const SettingName> settings) {
    std::vector<UnknownSetting> unknown;
    for (const ConfigLine& line : ParseConfigLines(configText)) {
        // The comparison is exact, as in Find, so a name in the wrong case is reported, with the
        // right spelling at distance 0 as its suggestion.
        const bool known = std::any_of(settings.begin(), settings.end(),
                                       [&](const SettingName& setting) { return line.name == setting.fileName; });
        if (!known) {
            unknown.push_back({line.number, line.name, NearestSettingName(line.name, settings)});
        }
    }
    return unknown;
}

std::string UnknownSettingWarning(const std::string& path, const UnknownSetting& unknown) {
    const std::string suggestion = unknown.nearest.empty() ? "" : " (did you mean '" + unknown.nearest + "'?)";
    return "The settings file '" + path + "', line " + std::to_string(unknown.line) + ": '" + unknown.name +
           "' is not a setting" + suggestion + "; it is ignored.";
}

// Having no file is normal and gives an empty text, while a file that is there but cannot be read
// is an error.
std::string ReadSettingsFile(const std::string& path) {
    OsFileStatus status;
    if (path.empty() || !OsStatusOfPath(path, status)) {
        return {};
    }
    CFileException failure;
    try {
        // ReadSmallFile can fail in two ways, by returning nothing with failure filled in or by
        // throwing; both end in the one message below.
        if (std::optional<std::string> text = ReadSmallFile(path, kMaxSettingsFileSize, failure)) {
            return *std::move(text);
        }
    } catch (const CFileException& readFailure) {
        failure = readFailure;
    }
    throw SettingsError("The settings file '" + path + "' cannot be read: " + failure.Reason() + ".");
}

}  // namespace vexlor::framework
