#pragma once

#include <cstdint>
#include <vector>

#include "platform/framework/dialog_template.h"

namespace vexlor::desktop {

// The in-memory dialog template Windows creates a dialog from (a DLGTEMPLATE record with its caption
// and font, then one DLGITEMTEMPLATE record per control), laid out as a resource compiler lays out the
// template: dialog units, the template's style, the controls in order with their classes and styles.
std::vector<std::uint16_t> DialogTemplateWords(const framework::DialogTemplate& dialog);

// The window style a resource compiler gives a control of this kind: every control a visible child;
// a push button a tab stop, a static text left-aligned and starting a group, a progress bar with its border when asked.
std::uint32_t ControlStyle(const framework::DialogControl& control);

// The window class of a progress bar, from the common controls.
inline constexpr const wchar_t* kProgressBarClass = L"msctls_progress32";

}  // namespace vexlor::desktop
