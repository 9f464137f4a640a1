/*
 * Checks how environment values and the text of a settings file become one Settings, and what
 * happens to input that cannot be used. Both sources are passed to ParseSettings as arguments, a
 * map and a string, so the tests set no real variable and write no file. Built-in defaults give
 * way to the file, and the file to the environment. A bad value ends in a SettingsError whose text
 * is checked, whereas a misspelt name in the file is listed by UnknownSettings and put into words
 * by UnknownSettingWarning.
 */
#include "app/program_settings.h"

#include <gtest/gtest.h>

using namespace vexlor::app;
using namespace vexlor::framework;

namespace {

using Environment = std::map<std::string, std::string>;

TEST(Settings, DefaultsWithoutEnvironmentOrFile) {
    const Settings settings = ParseSettings({}, "");
    EXPECT_EQ(settings.iceKeyText, "brumtoviskelan");
    EXPECT_EQ(settings.codePage, "WINDOWS-1252");
    EXPECT_EQ(settings.frontEnd, FrontEndChoice::Automatic);
    EXPECT_EQ(settings.viewer, "");
    EXPECT_EQ(settings.odbcLoginTimeoutSeconds, 15);
    EXPECT_EQ(settings.database, "");
    EXPECT_EQ(settings.report, "");
    EXPECT_EQ(settings.reportEncoding, ReportEncoding::CodePage);
    // Zero is only the unset state: given as a value it is refused, since the accepted range
    // starts at 1.
    EXPECT_EQ(settings.scanThreads, 0) << "the processors";
}

TEST(Settings, EnvironmentWinsOverTheFile) {
    const std::string file =
        "# comment\n\nIceKeyText = fromfile\nFrontEnd = gui\nViewer = less -R\nOdbcLoginTimeout = 30\n";
    const Settings settings =
        ParseSettings(Environment{{"VEXLOR_ICE_KEY_TEXT", "fromenv"}, {"VEXLOR_FRONT_END", "console"}}, file);
    EXPECT_EQ(settings.iceKeyText, "fromenv");
    EXPECT_EQ(settings.frontEnd, FrontEndChoice::Console);
    // The environment map does not mention the viewer or the time-out, so the file's values stand:
    // precedence is decided setting by setting, not source by source. The space inside the value
    // is kept.
    EXPECT_EQ(settings.viewer, "less -R");
    EXPECT_EQ(settings.odbcLoginTimeoutSeconds, 30);
    // 64 and 1 are the two ends of the accepted range.
    EXPECT_EQ(ParseSettings({}, "ScanThreads = 64\n").scanThreads, 64);
    EXPECT_EQ(ParseSettings(Environment{{"VEXLOR_SCAN_THREADS", "1"}}, "ScanThreads = 8\n").scanThreads, 1);
}

TEST(Settings, PathsAndReportEncodingFromEitherSource) {
    const std::string file = "Database = /srv/trelvo/Trelvo.mdb\nReport = /tmp/from file.txt\nReportEncoding = utf-8\n";
    const Settings fromFile = ParseSettings({}, file);
    EXPECT_EQ(fromFile.database, "/srv/trelvo/Trelvo.mdb");
    EXPECT_EQ(fromFile.report, "/tmp/from file.txt");
    // The file says utf-8 in lower case, so the encoding name is matched without regard to case.
    // The hyphen does matter: UTF8 is refused.
    EXPECT_EQ(fromFile.reportEncoding, ReportEncoding::Utf8);

    // An empty environment value is a value: it brings back the built-in default.
    const Settings fromEnvironment = ParseSettings(
        Environment{{"VEXLOR_DATABASE", ""}, {"VEXLOR_REPORT", "r.txt"}, {"VEXLOR_REPORT_ENCODING", "Windows-1252"}},
        file);
    // The empty variable hides the path in the file instead of falling back to it. This holds for
    // texts such as paths; an empty thread count is refused.
    EXPECT_EQ(fromEnvironment.database, "");
    EXPECT_EQ(fromEnvironment.report, "r.txt");
    EXPECT_EQ(fromEnvironment.reportEncoding, ReportEncoding::CodePage);
}

TEST(Settings, AKeyOfFortyNineCharactersIsTheLongestAccepted) {
    EXPECT_EQ(ParseSettings(Environment{{"VEXLOR_ICE_KEY_TEXT", std::string(49, 'k')}}, "").iceKeyText.size(), 49u);
    try {
        // One character over the limit is an error; the key is not cut down to 49.
        ParseSettings(Environment{{"VEXLOR_ICE_KEY_TEXT", std::string(50, 'k')}}, "");
        FAIL() << "a 50-character key was accepted";
    } catch (const SettingsError& e) {
        // Searching for four characters, not all fifty, also catches a message that quotes just a
        // part of the key.
        EXPECT_EQ(std::string(e.what()).find("kkkk"), std::string::npos) << "the key must not be shown";
    }
}

// What Notepad writes: a byte-order mark before the first name, which is still that name.
TEST(Settings, AByteOrderMarkBeforeTheFirstLineIsPassedOver) {
    // A hex escape in C++ runs on over every hex digit that follows, so the first name must not
    // begin with A to F: \xBFV ends where it should, \xBFC would not. The \r of each line end must
    // not stay in the value.
    const Settings settings = ParseSettings({}, "\xEF\xBB\xBFViewer = mousepad\r\nCodePage = CP850\r\n");
    EXPECT_EQ(settings.viewer, "mousepad");
    EXPECT_EQ(settings.codePage, "CP850");
    // UnknownSettings takes the raw text itself, so it has to pass over the mark as well, or
    // Viewer would be reported.
    EXPECT_TRUE(UnknownSettings("\xEF\xBB\xBFViewer = mousepad\n").empty());
}

TEST(Settings, NamesThatAreNoSettingAreListedWithTheNearestName) {
    // Names are matched by exact case, so codepage is unknown although CodePage two lines above it
    // is accepted.
    const std::vector<UnknownSetting> unknown = UnknownSettings(
        "# settings\nViewr = mousepad\nCodePage = CP850\n\ncodepage = CP850\n"
        "ReportEncodng = UTF-8\nColour = blue\nDatabase = x.mdb\n");
    // An assertion that stops the test, because the loop below indexes expected with the positions
    // of unknown.
    ASSERT_EQ(unknown.size(), 4u);
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "Viewer"}, {5, "CodePage"}, {6, "ReportEncoding"}, {7, ""}};
    for (std::size_t i = 0; i < unknown.size(); ++i) {
        EXPECT_EQ(unknown[i].line, expected[i].first);
        EXPECT_EQ(unknown[i].nearest, expected[i].second) << unknown[i].name;
    }
    EXPECT_EQ(UnknownSettingWarning("/home/u/.config/vexlor/vexlor.conf", unknown[0]),
              "The settings file '/home/u/.config/vexlor/vexlor.conf', line 2: 'Viewr' is not a setting (did you "
              "mean 'Viewer'?); it is ignored.");
    // With no near name, the question in parentheses is left out.
    EXPECT_EQ(UnknownSettingWarning("vexlor.conf", unknown[3]),
              "The settings file 'vexlor.conf', line 7: 'Colour' is not a setting; it is ignored.");
}

TEST(Settings, BadValuesAreRefusedWithAClearMessage) {
    // Each case pairs one variable with a fragment that the message must contain. Numbers with
    // text behind them, "15s" and "4 cores", are refused rather than read up to the first letter.
    const std::vector<std::pair<Environment, std::string>> cases = {
        {{{"VEXLOR_FRONT_END", "x11"}}, "front-end"},
        {{{"VEXLOR_CODE_PAGE", "NO-SUCH-CODEPAGE"}}, "CodePage setting 'NO-SUCH-CODEPAGE' is not a single-byte"},
        {{{"VEXLOR_ODBC_LOGIN_TIMEOUT", "0"}}, "time-out"},
        {{{"VEXLOR_ODBC_LOGIN_TIMEOUT", "15s"}}, "time-out"},
        {{{"VEXLOR_REPORT_ENCODING", "latin1"}}, "report encoding"},
        {{{"VEXLOR_REPORT_ENCODING", "UTF8"}}, "report encoding"},
        {{{"VEXLOR_SCAN_THREADS", "0"}}, "The ScanThreads setting must be a number of threads from 1 to 64."},
        {{{"VEXLOR_SCAN_THREADS", "65"}}, "ScanThreads"},
        {{{"VEXLOR_SCAN_THREADS", "4 cores"}}, "ScanThreads"},
        {{{"VEXLOR_SCAN_THREADS", ""}}, "ScanThreads"},
    };
    for (const auto& [environment, expected] : cases) {
        try {
            ParseSettings(environment, "");
            // ADD_FAILURE records the failure and goes on, so one wrongly accepted value does not
            // hide the remaining cases.
            ADD_FAILURE() << "accepted " << environment.begin()->second;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    // A line without an equals sign is an error, not a setting with an empty value.
    EXPECT_THROW(ParseSettings({}, "IceKeyText\n"), SettingsError);
}

// Texts are single bytes, and the scanner finds its statements by their ASCII bytes: a code page whose
// bytes begin longer sequences, one that moves ASCII elsewhere (EBCDIC), and a value that names nothing
// (the system's converter would take it as the locale's code page) are refused.
TEST(Settings, OnlySingleByteCodePagesThatKeepAsciiAreAccepted) {
    for (const char* accepted : {"WINDOWS-1252", "cp1252", "CP850", "ISO-8859-15", "KOI8-R"}) {
        // The name is kept as it was written: cp1252 stays in lower case.
        EXPECT_EQ(ParseSettings(Environment{{"VEXLOR_CODE_PAGE", accepted}}, "").codePage, accepted);
    }
    // IBM037 has single bytes but puts 'A' at C1 instead of 41, hence its different message. For
    // EBCDIC-US only the quoted name is checked, not the reason. Bytes above 127 appear in the
    // message as \xE9, in plain ASCII.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"UTF-16", "'UTF-16' is not a single-byte code page"},
        {"UTF-8", "'UTF-8' is not a single-byte code page"},
        {"SHIFT_JIS", "'SHIFT_JIS' is not a single-byte code page"},
        {"IBM037", "'IBM037' does not hold the ASCII characters at their own bytes"},
        {"EBCDIC-US", "'EBCDIC-US' "},
        {"\xE9\xE9", "'\\xE9\\xE9' is not a single-byte code page"},
        {"!!!", "'!!!' is not a single-byte code page"},
        {"WINDOWS-1252//TRANSLIT", "'WINDOWS-1252//TRANSLIT' is not a single-byte code page"},
    };
    for (const auto& [codePage, expected] : refused) {
        try {
            // The refused names come in through the file and the accepted ones through the
            // environment, so the check is seen to work for both sources.
            ParseSettings({}, "CodePage = " + codePage + "\n");
            ADD_FAILURE() << "accepted " << codePage;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("The CodePage setting " + expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
