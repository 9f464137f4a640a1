#pragma once

#include <wx/iconbndl.h>

namespace vexlor::desktop {

// The program's icon in the sizes a window manager shows (title bar, task bar, switcher), from the
// images built into the module.
wxIconBundle ProgramIcons();

}  // namespace vexlor::desktop
