#pragma once

#include <string>

#include "resources/string_table.h"

namespace vexlor::dao {
class CDaoException;
}  // namespace vexlor::dao
namespace vexlor::framework {
class FrontEnd;
}  // namespace vexlor::framework

namespace vexlor::database {

// Shows a database failure in a box of the front end captioned with the application title: the duplicate-record text
// for error 3022, the error list for 3146, otherwise the context with "(code: description)" below it
// (the description alone when the context is empty).
void ShowDaoError(framework::FrontEnd& frontEnd, const dao::CDaoException& exception, const std::string& context);

// The text ShowDaoError shows for the exception and context.
std::string DaoErrorMessage(const dao::CDaoException& exception, const std::string& context);

// Shows the text in a box of the front end with the application title as caption, followed by " - " and string
// captionId when that is not StringId::None. A style of -1 stands for Yes and No buttons with the question icon.
// Returns the button chosen, 0 when no box could be shown.
int ShowMessage(framework::FrontEnd& frontEnd, const std::string& text, StringId captionId, int style);

}  // namespace vexlor::database
