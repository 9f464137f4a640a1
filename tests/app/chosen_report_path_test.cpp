#include "app/chosen_report_path.h"

#include <gtest/gtest.h>

using namespace vexlor::app;

namespace {

// On Linux the report of a chosen database goes beside it, with its name and .txt.
TEST(ReportPathForChosenDatabase, IsBesideTheDatabaseWithItsName) {
    EXPECT_EQ(ReportPathForChosenDatabase("/data/trelvo/Trelvo.mdb"), "/data/trelvo/Trelvo.txt");
    EXPECT_EQ(ReportPathForChosenDatabase("/data/v1.2/trelvo"), "/data/v1.2/trelvo.txt");
    EXPECT_EQ(ReportPathForChosenDatabase("/data/trelvo.backup.MDB"), "/data/trelvo.backup.txt");
}

}  // namespace
