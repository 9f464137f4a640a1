/*
 * Builds the progress dialog's template once, on the first call, and hands each caller a reference
 * to that same constant object; the controls carry the numbers declared in the header, by which
 * other code can address them.
 */
#include "resources/progress_dialog_template.h"

using vexlor::framework::DialogControl;
using vexlor::framework::DialogTemplate;

const DialogTemplate& ProgressDialogTemplate() {
    using Kind = DialogControl::Kind;
    static const DialogTemplate dialog{
        IDD_SCAN_PROGRESS,
        "Trelvo Database Scan",
        256,
        74,
        "MS Sans Serif",
        8,
        0x90C00845u,  // pop-up, visible, caption, centred, 3-D look; no system menu
        true,
        false,
        {
            {IDC_CANCEL_BUTTON, Kind::PushButton, "Cancel", 103, 53, 50, 14, false, true},
            {IDC_STATUS, Kind::StaticText, "Opening the database ...", 7, 7, 242, 19, false, false},
            {IDC_PROGRESS, Kind::ProgressBar, "Progress1", 7, 28, 242, 14, true, false},
        },
    };
    return dialog;
}
