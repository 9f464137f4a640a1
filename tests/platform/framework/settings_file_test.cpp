#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/framework/settings.h"
#include "platform/framework/settings_sources.h"

using namespace vexlor::framework;

namespace {

constexpr SettingName kColour{"OTHER_COLOUR", "Colour"};
constexpr SettingName kSize{"OTHER_SIZE", "Size"};
constexpr SettingName kOtherSettings[] = {kColour, kSize};

// The mechanism serves any program's names: the environment wins, the file's lines follow its byte-order
// mark, and a slip is named with the nearest of that program's names.
TEST(SettingsFile, AProgramsOwnNamesAreLookedUpAndTheNearestSuggested) {
    const std::string file = "\xEF\xBB\xBF# colours\nColour = red\nSize = 3\nColor = blue\n";
    const std::map<std::string, std::string> environment{{"OTHER_SIZE", "9"}};  // the sources refer to it
    const SettingSources sources(environment, file);
    EXPECT_EQ(sources.Find(kColour), "red");
    EXPECT_EQ(sources.Find(kSize), "9");
    EXPECT_EQ(sources.Find(SettingName{"OTHER_SHAPE", "Shape"}), std::nullopt);

    const std::vector<UnknownSetting> unknown = UnknownSettings(file, kOtherSettings);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(
        UnknownSettingWarning("other.conf", unknown[0]),
        "The settings file 'other.conf', line 4: 'Color' is not a setting (did you mean 'Colour'?); it is ignored.");
}

#ifndef _WIN32
TEST(SettingsFile, TheApplicationsNameNamesItsFolderAndFile) {
    EXPECT_EQ(UserConfigPath({{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/home/ann"}}, "Other"), "/x/other/other.conf");
    EXPECT_EQ(UserConfigPath({{"HOME", "/home/ann"}}, "Vexlor"), "/home/ann/.config/vexlor/vexlor.conf");
    EXPECT_EQ(UserConfigPath({}, "Vexlor"), "");
}
#endif

}  // namespace
