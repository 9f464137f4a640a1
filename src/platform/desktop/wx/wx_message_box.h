#pragma once

#include <string>

namespace vexlor::desktop {

class QuitRequest;

// Shows a modal message box with the buttons and the icon of a message-box style and returns the
// button chosen. Escape or closing the box answers as its Cancel or No button, or as OK when OK is
// its only button. The quit request ends an open box, and while it is pending no box is shown; such
// a box answers as if it had been closed. 0 for a style whose buttons are not offered. The texts are
// in the code page.
int ShowWxMessageBox(const std::string& text, const std::string& caption, unsigned style, const std::string& codePage,
                     QuitRequest& quit);

}  // namespace vexlor::desktop
