/*
 * Checks the texts, captions, styles and retries of the message boxes that ShowDaoError and
 * ShowMessage put up. A recording front end takes the place of the screen: it keeps every box it
 * is asked for and hands back the answers a test has queued. A table of exceptions with their
 * expected texts covers how an error code, the context and the error list shape the message. The
 * remaining tests queue answers of 0 to see how often a box is tried again, or vary the caption
 * and the style.
 */
#include "database/database_messages.h"

#include <gtest/gtest.h>

#include "platform/dao/dao_exception.h"
#include "platform/framework/application.h"
#include "platform/framework/message_box.h"
#include "support/recording_front_end.h"

using namespace vexlor::dao;
using namespace vexlor::database;
using namespace vexlor::framework;

namespace {

// The quoted part is the context passed to ShowDaoError, so this constant fits only the cases that
// pass kContext; the case without a context expects "" in its place.
const std::string kRecordExists = "Unable to add \"Access ODBCINFO table\" to the database, record already exists.";
const std::string kCallFailed = "ODBC--call failed.";

// An exception whose error list holds the errors in order, with error `current` selected.
CDaoException ErrorList(std::vector<CDaoErrorInfo> errors, int current) {
    CDaoException exception;
    for (CDaoErrorInfo& error : errors) {
        exception.AddError(std::move(error));
    }
    // Selecting comes after adding, so the index can point at any error in the list. With codes
    // {1, 3146} and current 1, the selected error is 3146 although it stands second.
    exception.GetErrorInfo(current);
    return exception;
}

CDaoErrorInfo Error(std::int32_t code, std::string description) {
    return {code, "ODBC.Database", std::move(description)};
}

// A description of the given length: letters, with spaces at the given positions of the detail
// "(3024: description)", whose first seven characters come before the description.
std::string DescriptionForDetail(std::size_t detailLength, std::vector<std::size_t> detailSpaces) {
    // "(3024: " takes seven characters and ")" one, so a detail of 80 needs a description of 72.
    // The length must be at least 8, or the unsigned subtraction wraps round.
    std::string description(detailLength - 8, 'x');
    for (const std::size_t space : detailSpaces) {
        // Turns a position in the detail into one in the description: 40 becomes 33. A position
        // outside the description makes at() throw, so a badly built case does not pass unnoticed.
        description.at(space - 7) = ' ';
    }
    return description;
}

// Replaces the character at the position and inserts nothing, so the length stays the same. The
// positions count from 0 in the whole detail, "(3024: " included.
std::string WithLineFeedAt(std::string text, std::size_t position) {
    text.at(position) = '\n';
    return text;
}

struct MessageCase {
    std::string name;
    CDaoException exception;
    std::string context;
    std::string message;
};

void PrintTo(const MessageCase& messageCase, std::ostream* out) {
    *out << messageCase.name;
}

// Has spaces on both sides of column 80: the one at 79 comes too early to count, 85 is the first
// that does, and 90 must stay a space because only one break is made.
const std::string kLongDescription = DescriptionForDetail(98, {79, 85, 90});
const std::string kContext = "Access ODBCINFO table";

// The selected code decides the form. 3022 gives the "already exists" text, 3146 lists the errors,
// and another code shows context and detail, or the description alone when the context is empty.
// Within the 3146 list a code of 1 switches to the "already exists" text: in {3146, 1, 42} the
// line for 3146 is dropped, while in {1, 3146} both lines stay. Details longer than 80 characters
// break at the first space from position 80. The constants used here have to be defined above the
// table, since they are initialized in order.
const MessageCase kMessageCases[] = {
    {"DuplicateValue", CDaoException::Engine(3022, "The changes were not successful."), kContext, kRecordExists},
    {"DuplicateValueWithoutContext", CDaoException::Engine(3022, "The changes were not successful."), "",
     "Unable to add \"\" to the database, record already exists."},
    {"OdbcCallFailedListsEveryError",
     ErrorList({Error(3146, kCallFailed), Error(18456, "Login failed."), Error(0, "Unable to connect.")}, 0), kContext,
     kCallFailed + "\n  Code: 3146, " + kCallFailed + "\n  Code: 18456, Login failed.\n  Code: 0, Unable to connect."},
    {"OdbcCallFailedWithCodeOneFirst", ErrorList({Error(1, "Duplicate key."), Error(3146, kCallFailed)}, 1), kContext,
     kRecordExists + "\n\nDetailed Information :-\n\n  Code: 1, Duplicate key.\n  Code: 3146, " + kCallFailed},
    {"OdbcCallFailedWithCodeOneSecondDropsTheEarlierLine",
     ErrorList({Error(3146, kCallFailed), Error(1, "Duplicate key."), Error(42, "More.")}, 0), kContext,
     kRecordExists + "\n\nDetailed Information :-\n\n  Code: 1, Duplicate key.\n  Code: 42, More."},
    {"OtherCodeShowsContextAndDetail", CDaoException::Engine(3024, "Could not find file '/data/x.mdb'."), kContext,
     kContext + "\n(3024: Could not find file '/data/x.mdb'.)"},
    {"OtherCodeWithoutContextShowsTheDescriptionAlone",
     CDaoException::Engine(3024, "Could not find file '/data/x.mdb'."), "", "Could not find file '/data/x.mdb'."},
    {"DetailOfExactly80IsUnchanged", CDaoException::Engine(3024, DescriptionForDetail(80, {40, 78})), "Context",
     "Context\n(3024: " + DescriptionForDetail(80, {40, 78}) + ")"},
    {"LongDetailBreaksAtItsFirstSpaceFromColumn80", CDaoException::Engine(3024, kLongDescription), "Context",
     "Context\n" + WithLineFeedAt("(3024: " + kLongDescription + ")", 85)},
    {"LongDetailWithSpaceAt80", CDaoException::Engine(3024, DescriptionForDetail(82, {80})), "Context",
     "Context\n" + WithLineFeedAt("(3024: " + DescriptionForDetail(82, {80}) + ")", 80)},
    {"LongDetailWithoutSpaceFromColumn80IsUnchanged", CDaoException::Engine(3024, DescriptionForDetail(95, {10, 79})),
     "Context", "Context\n(3024: " + DescriptionForDetail(95, {10, 79}) + ")"},
    {"WithoutErrorDetailsShowsTheFrameworksDescription", CDaoException::Framework(AFX_DAO_ERROR_OBJECT_NOT_OPEN),
     "Context", "Context\n" + CDaoException::Framework(AFX_DAO_ERROR_OBJECT_NOT_OPEN).FrameworkDescription()},
};

class DatabaseMessagesTest : public testing::Test {
protected:
    // The application whose name captions the boxes.
    CWinApp m_app{"Vexlor"};
    RecordingFrontEnd m_frontEnd;
};

class DaoErrorMessageTest : public DatabaseMessagesTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(DaoErrorMessageTest, ShowsTheComposedTextInAnOkBox) {
    const MessageCase& messageCase = GetParam();
    ShowDaoError(m_frontEnd, messageCase.exception, messageCase.context);
    // ASSERT stops the test here if there is no box, so boxes[0] below is never read from an empty
    // list.
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, messageCase.message);
    EXPECT_EQ(m_frontEnd.boxes[0].caption, "Vexlor");
    EXPECT_EQ(m_frontEnd.boxes[0].style, unsigned{MB_OK});
}

INSTANTIATE_TEST_SUITE_P(Messages, DaoErrorMessageTest, testing::ValuesIn(kMessageCases),
                         [](const testing::TestParamInfo<MessageCase>& testCase) { return testCase.param.name; });

// Composing the list goes through both errors, yet the caller's exception must still have its
// first one, 3146, selected afterwards.
TEST_F(DatabaseMessagesTest, ShowDaoErrorLeavesTheCallersExceptionAsItWas) {
    const CDaoException exception = ErrorList({Error(3146, kCallFailed), Error(1, "Duplicate key.")}, 0);
    ShowDaoError(m_frontEnd, exception, "Context");
    ASSERT_NE(exception.m_pErrorInfo, nullptr);
    EXPECT_EQ(exception.m_pErrorInfo->m_lErrorCode, 3146);
}

TEST_F(DatabaseMessagesTest, BoxThatCannotBeShownIsTriedAgain) {
    // An answer of 0 means the box could not be shown. Three of them and then IDOK make four
    // attempts, each recorded as a box.
    m_frontEnd.answers = {0, 0, 0, IDOK};
    ShowDaoError(m_frontEnd, CDaoException::Engine(3024, "Could not find file."), "");
    ASSERT_EQ(m_frontEnd.boxes.size(), 4u);
    EXPECT_EQ(m_frontEnd.boxes[3].text, "Could not find file.");
}

TEST_F(DatabaseMessagesTest, GivesUpAfterTenAttempts) {
    // One answer more than the limit of ten: if an eleventh attempt were made, it would also get 0
    // and be counted, so the size of 10 shows that the loop stopped by itself.
    m_frontEnd.answers = std::deque<int>(11, 0);
    ShowDaoError(m_frontEnd, CDaoException::Engine(3024, "Could not find file."), "");
    EXPECT_EQ(m_frontEnd.boxes.size(), 10u);

    m_frontEnd.boxes.clear();
    m_frontEnd.answers = std::deque<int>(11, 0);
    // ShowMessage has the same limit and passes the last 0 on, so a caller can tell that no box
    // was shown.
    EXPECT_EQ(ShowMessage(m_frontEnd, "Text", StringId::None, MB_OK), 0);
    EXPECT_EQ(m_frontEnd.boxes.size(), 10u);
}

TEST_F(DatabaseMessagesTest, ShowMessageRetriesAndReturnsTheLastAnswer) {
    m_frontEnd.answers = {0, 0, IDNO};
    EXPECT_EQ(ShowMessage(m_frontEnd, "Continue?", StringId::None, -1), IDNO);
    EXPECT_EQ(m_frontEnd.boxes.size(), 3u);
}

// The style is what the caller passes and shownStyle what reaches the front end; they differ when
// the caller passes -1.
struct CaptionCase {
    StringId captionId;
    int style;
    std::string caption;
    unsigned shownStyle;
};

void PrintTo(const CaptionCase& captionCase, std::ostream* out) {
    *out << "caption " << static_cast<unsigned>(captionCase.captionId) << ", style " << captionCase.style;
}

class ShowMessageTest : public DatabaseMessagesTest, public testing::WithParamInterface<CaptionCase> {};

TEST_P(ShowMessageTest, CaptionsWithTheTitleAndTheCaptionString) {
    m_frontEnd.answers = {IDYES};
    EXPECT_EQ(ShowMessage(m_frontEnd, "Line one\nLine two", GetParam().captionId, GetParam().style), IDYES);
    ASSERT_EQ(m_frontEnd.boxes.size(), 1u);
    EXPECT_EQ(m_frontEnd.boxes[0].text, "Line one\nLine two");
    EXPECT_EQ(m_frontEnd.boxes[0].caption, GetParam().caption);
    EXPECT_EQ(m_frontEnd.boxes[0].style, GetParam().shownStyle);
}

// A style of -1 is replaced by 0x24, with or without a caption string, while 0x30 and 0x41 go
// through unchanged. StringId::None leaves the application's title alone; another id is appended
// after " - ".
INSTANTIATE_TEST_SUITE_P(
    Captions, ShowMessageTest,
    testing::Values(CaptionCase{StringId::None, -1, "Vexlor", 0x24},
                    CaptionCase{StringId::DataSourceProblemCaption, 0x30, "Vexlor - Data Source Problem", 0x30},
                    CaptionCase{StringId::DataSourceProblemCaption, -1, "Vexlor - Data Source Problem", 0x24},
                    CaptionCase{StringId::None, 0x41, "Vexlor", 0x41}));

}  // namespace
