#include <gtest/gtest.h>

#include "platform/framework/application.h"
#include "platform/framework/message_box.h"
#include "support/recording_front_end.h"

using namespace vexlor::framework;

// A box takes its caption from the application object's name, and keeps it once the object has
// ended, as main's last handler shows its box after the application is gone.
TEST(ApplicationNameTest, BoxesAreCaptionedWithTheNameOfTheLatestApplication) {
    RecordingFrontEnd frontEnd;
    {
        CWinApp app{"Other Program"};
        EXPECT_STREQ(app.m_pszAppName, "Other Program");
        AfxMessageBox(frontEnd, "inside");
    }
    AfxMessageBox(frontEnd, "after");
    CWinApp unnamed;
    EXPECT_EQ(unnamed.m_pszAppName, nullptr);
    AfxMessageBox(frontEnd, "beside an unnamed one");

    ASSERT_EQ(frontEnd.boxes.size(), 3U);
    for (const auto& box : frontEnd.boxes) {
        EXPECT_EQ(box.caption, "Other Program") << box.text;
    }
    EXPECT_EQ(AfxGetAppName(), "Other Program");
}
