#pragma once

#include <memory>
#include <string>

#include "platform/framework/front_end.h"

namespace vexlor::desktop {

// A modeless dialog built from a template: positions and sizes in dialog units are converted by the
// toolkit for the template's font. The command target gets the commands of the dialog's buttons;
// Escape and a close request from the window manager are the dialog's cancel command, given only
// while its cancel button is enabled, and never close the dialog. Its texts are in the code page.
std::unique_ptr<framework::DialogWindow> CreateWxDialogWindow(const framework::DialogTemplate& dialog,
                                                              framework::DialogCommandTarget& target,
                                                              const std::string& codePage);

}  // namespace vexlor::desktop
