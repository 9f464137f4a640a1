/*
 * Adds the application title as the caption and returns the front end's answer unchanged.
 */
#include "platform/framework/message_box.h"

#include "platform/framework/application.h"
#include "platform/framework/front_end.h"

namespace vexlor::framework {

int AfxMessageBox(FrontEnd& frontEnd, const std::string& text, unsigned style) {
    return frontEnd.MessageBox(text, AfxGetAppTitle(), style);
}

}  // namespace vexlor::framework
