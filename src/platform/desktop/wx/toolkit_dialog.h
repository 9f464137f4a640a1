#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/wx/dialog_command_inbox.h"
#include "platform/desktop/wx/toolkit_thread.h"
#include "platform/framework/front_end.h"

namespace vexlor::desktop {

// A dialog window of the toolkit, used from the program's thread: its window is made, changed and
// ended by tasks on the toolkit's thread, so no call waits for the window system; its commands are
// pushed to the inbox under its number, its cancel command (cancelId, the template's) also counted as a
// cancel request, which ends a long wait on a data source (interrupt_requests.h). It ends before the
// toolkit's thread does.
std::unique_ptr<framework::DialogWindow> CreateToolkitDialog(ToolkitThread& toolkit, DialogCommandInbox& inbox,
                                                             unsigned number, const framework::DialogTemplate& dialog,
                                                             std::optional<int> cancelId, const std::string& codePage);

}  // namespace vexlor::desktop
