/*
 * Turns places in the progress dialog's template into pixel areas that a test can click or look
 * at, so tests need no fixed coordinates.
 */
#include "gui/template_areas.h"

#include <stdexcept>

#include "resources/progress_dialog_template.h"

using namespace vexlor::framework;

namespace gui_test {

Rectangle ControlArea(int controlId, const Rectangle& window) {
    const DialogTemplate& dialog = ProgressDialogTemplate();
    for (const DialogControl& control : dialog.controls) {
        if (control.id == controlId) {
            // Multiplying before the integer division keeps precision: x 50 of 200 units in a
            // 300-pixel window gives 75.
            return {control.x * window.width / dialog.width, control.y * window.height / dialog.height,
                    control.width * window.width / dialog.width, control.height * window.height / dialog.height};
        }
    }
    throw std::invalid_argument("the template has no control " + std::to_string(controlId));
}

Rectangle LeftPartOf(const Rectangle& bar) {
    // For a 200-pixel bar: pixels 10 to 50 here, 150 to 190 on the right.
    return {bar.x + bar.width / 20, bar.y, bar.width / 5, bar.height};
}

Rectangle RightPartOf(const Rectangle& bar) {
    return {bar.x + bar.width * 3 / 4, bar.y, bar.width / 5, bar.height};
}

}  // namespace gui_test
