#pragma once

#include "gui/desktop_driver.h"

// Where the controls of the progress dialog's template lie in its window on the screen.
namespace gui_test {

// A control's area: its dialog units scaled as the whole dialog's are.
Rectangle ControlArea(int controlId, const Rectangle& window);

// Parts of a progress bar near its two ends, clear of its rounded corners.
Rectangle LeftPartOf(const Rectangle& bar);
Rectangle RightPartOf(const Rectangle& bar);

}  // namespace gui_test
