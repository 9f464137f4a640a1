/*
 * Turns database errors into text and shows messages under the application's title.
 * DaoErrorMessage words an error by its code for ShowDaoError, while ShowMessage takes finished
 * text and returns the answer. Both show their box through ShowBox.
 */
#include "database/database_messages.h"

#include <cstdint>

#include "platform/dao/dao_exception.h"
#include "platform/framework/application.h"
#include "platform/framework/front_end.h"
#include "platform/framework/message_box.h"
#include "platform/framework/text_format.h"

namespace vexlor::database {

using dao::CDaoErrorInfo;
using dao::CDaoException;
using framework::AfxFormatString1;
using framework::AfxGetAppTitle;
using framework::FormatText;
using framework::FrontEnd;
using framework::MB_ICONQUESTION;
using framework::MB_OK;
using framework::MB_YESNO;

namespace {

constexpr std::int32_t kDuplicateValueError = 3022;
constexpr std::int32_t kOdbcCallFailedError = 3146;
// An error of this code in the list of a failed ODBC call puts the duplicate-record text on top.
constexpr std::int32_t kDuplicateHeadlineError = 1;

// A longer detail is broken at its first space from this position on.
constexpr std::size_t kDetailWidth = 80;
constexpr int kMaxBoxAttempts = 10;
// Cannot be 0, because MB_OK is 0 in the Windows API and is a style callers may ask for.
constexpr int kDefaultStyle = -1;

// Shows the box, trying again while it cannot be shown, up to the attempt limit.
int ShowBox(FrontEnd& frontEnd, const std::string& text, const std::string& caption, unsigned style) {
    // 0 means that no box was shown and keeps the loop going; after 10 failed attempts it is also
    // what the caller gets.
    int result = 0;
    for (int attempt = 0; attempt < kMaxBoxAttempts && result == 0; ++attempt) {
        result = frontEnd.MessageBox(text, caption, style);
    }
    return result;
}

std::string RecordExistsText(const std::string& context) {
    return AfxFormatString1(LoadString(StringId::RecordExists), context);
}

// The description of the failed ODBC call, then one line per error of its list.
std::string OdbcErrorListText(CDaoException exception, const std::string& context) {
    // Copied before the loop, because GetErrorInfo makes m_pErrorInfo describe entry i. The
    // exception is taken by value so that the caller's stays unchanged.
    std::string message = exception.m_pErrorInfo->m_strDescription;
    for (int i = 0; i < exception.GetErrorCount(); ++i) {
        exception.GetErrorInfo(i);
        const CDaoErrorInfo& error = *exception.m_pErrorInfo;
        if (error.m_lErrorCode == kDuplicateHeadlineError) {
            message = RecordExistsText(context) + "\n\n" + LoadString(StringId::DetailedInformation);
        }
        message += FormatText("\n  Code: %d, %s", error.m_lErrorCode, error.m_strDescription.c_str());
    }
    return message;
}

std::string BrokenDetail(std::string detail) {
    if (detail.size() > kDetailWidth) {
        // The search starts at index 80: with spaces at 78 and 85 the break falls at 85. Without a
        // later space the detail stays on one line.
        if (const std::size_t space = detail.find(' ', kDetailWidth); space != std::string::npos) {
            detail[space] = '\n';
        }
    }
    return detail;
}

std::string ContextWith(const std::string& context, const std::string& detail) {
    return context.empty() ? detail : context + "\n" + detail;
}

}  // namespace

std::string DaoErrorMessage(const CDaoException& exception, const std::string& context) {
    // Must come first, as everything below reads the error info.
    if (exception.m_pErrorInfo == nullptr) {
        return ContextWith(context, exception.FrameworkDescription());
    }
    const CDaoErrorInfo& error = *exception.m_pErrorInfo;
    switch (error.m_lErrorCode) {
    case kDuplicateValueError:
        return RecordExistsText(context);
    case kOdbcCallFailedError:
        return OdbcErrorListText(exception, context);
    default:
        // Without a context the description stands alone. With the context "Open", code 5 and
        // description "Bad" give "Open" and, on the next line, "(5: Bad)".
        if (context.empty()) {
            return error.m_strDescription;
        }
        return ContextWith(context,
                           BrokenDetail(FormatText("(%d: %s)", error.m_lErrorCode, error.m_strDescription.c_str())));
    }
}

void ShowDaoError(FrontEnd& frontEnd, const CDaoException& exception, const std::string& context) {
    ShowBox(frontEnd, DaoErrorMessage(exception, context), AfxGetAppTitle(), MB_OK);
}

int ShowMessage(FrontEnd& frontEnd, const std::string& text, StringId captionId, int style) {
    const std::string title = AfxGetAppTitle();
    // With a caption the box reads "title - caption", else the title alone.
    const std::string caption =
        captionId == StringId::None ? title : FormatText("%s - %s", title.c_str(), LoadString(captionId).c_str());
    // The default is tested before the cast, which would turn -1 into a value with every style bit
    // set.
    const unsigned boxStyle = style == kDefaultStyle ? MB_YESNO | MB_ICONQUESTION : static_cast<unsigned>(style);
    return ShowBox(frontEnd, text, caption, boxStyle);
}

}  // namespace vexlor::database
