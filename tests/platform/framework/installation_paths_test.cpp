/*
 * Checks how InstalledPath maps a Windows path on drive C to a file below the drive_c folder of a
 * Wine prefix. A prefix that is given wins; an empty one falls back to .wine in the home folder.
 */
#include "platform/framework/installation_paths.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace vexlor::framework;

namespace {

struct PathCase {
    const char* windowsPath;
    const char* winePrefix;
    const char* home;
    const char* expected;
};

TEST(InstalledPath, DriveCIsTheWineDrive) {
    // Slashes at the end of the prefix or home are dropped before the next part is joined:
    // "/opt/trelvo-wine//" gives one slash before drive_c, and "/" gives "/drive_c/Vexlor.txt".
    // The drive letter may be in lower case, and a relative prefix stays relative.
    const std::vector<PathCase> cases = {
        {"C:\\Program Files\\Morvane\\Trelvo\\Data\\Trelvo.mdb", "", "/home/ann",
         "/home/ann/.wine/drive_c/Program Files/Morvane/Trelvo/Data/Trelvo.mdb"},
        {"C:\\Vexlor.txt", "", "/home/ann", "/home/ann/.wine/drive_c/Vexlor.txt"},
        {"C:\\Vexlor.txt", "/opt/trelvo-wine", "/home/ann", "/opt/trelvo-wine/drive_c/Vexlor.txt"},
        {"C:\\Vexlor.txt", "/opt/trelvo-wine//", "/home/ann", "/opt/trelvo-wine/drive_c/Vexlor.txt"},
        {"c:\\Vexlor.txt", "wine", "", "wine/drive_c/Vexlor.txt"},
        {"C:\\Vexlor.txt", "/", "", "/drive_c/Vexlor.txt"},
        {"C:\\Vexlor.txt", "", "/", "/.wine/drive_c/Vexlor.txt"},
    };
    for (const PathCase& testCase : cases) {
        EXPECT_EQ(InstalledPath(testCase.windowsPath, testCase.winePrefix, testCase.home), testCase.expected)
            << testCase.windowsPath << " with WINEPREFIX '" << testCase.winePrefix << "' and HOME '" << testCase.home
            << "'";
    }
}

TEST(InstalledPath, OnlyPathsOnDriveCAreBuiltIn) {
    EXPECT_THROW(InstalledPath("D:\\Vexlor.txt", "", "/home/ann"), std::invalid_argument);
    // A path without a drive is refused just like one on another drive.
    EXPECT_THROW(InstalledPath("Vexlor.txt", "", "/home/ann"), std::invalid_argument);
}

}  // namespace
