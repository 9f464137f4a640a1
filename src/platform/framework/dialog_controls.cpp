/*
 * Controls own no window: each keeps a dialog pointer and a number, and turns a call into one on
 * that dialog window. DDX_Control supplies both through Attach; until then the pointer is null and
 * texts, enabling and messages are silently dropped.
 */
#include "platform/framework/dialog_controls.h"

#include "platform/framework/front_end.h"

namespace vexlor::framework {

void CWnd::Attach(DialogWindow* window, int controlId) {
    m_pWindow = window;
    m_nId = controlId;
}

void CWnd::SetWindowText(const std::string& text) {
    if (m_pWindow != nullptr) {
        m_pWindow->SetItemText(m_nId, text);
    }
}

void CWnd::EnableWindow(bool enable) {
    if (m_pWindow != nullptr) {
        m_pWindow->EnableItem(m_nId, enable);
    }
}

void CProgressCtrl::SendMessage(unsigned message, unsigned long wordParam, unsigned long longParam) {
    if (m_pWindow == nullptr) {
        return;
    }
    switch (message) {
    case PBM_SETRANGE:
        // The low word is the lower bound, the high word the upper: 0x00640000 gives the range 0
        // to 100.
        m_pWindow->SetProgressRange(m_nId, static_cast<unsigned short>(longParam & 0xFFFFu),
                                    static_cast<unsigned short>((longParam >> 16) & 0xFFFFu));
        break;
    case PBM_SETPOS:
        m_pWindow->SetProgressPos(m_nId, static_cast<int>(wordParam));
        break;
    default:
        // The step only matters to a bar that steps itself; this program sets positions.
        break;
    }
}

void DDX_Control(DialogWindow& window, int controlId, CWnd& control) {
    control.Attach(&window, controlId);
}

}  // namespace vexlor::framework
