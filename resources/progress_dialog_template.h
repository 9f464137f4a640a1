#pragma once

#include "platform/framework/dialog_template.h"

// Control numbers of the progress dialog.
enum ProgressDialogControl : int {
    IDC_CANCEL_BUTTON = 2,
    IDC_PROGRESS = 1004,
    IDC_STATUS = 1005,
};
constexpr int IDD_SCAN_PROGRESS = 129;

// Dialog template 129: the scan's progress dialog.
const vexlor::framework::DialogTemplate& ProgressDialogTemplate();
