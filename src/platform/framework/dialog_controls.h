#pragma once

#include <string>

namespace vexlor::framework {

class DialogWindow;

// Progress-bar messages, with the numbers of the common-controls progress bar.
enum ProgressMessage : unsigned { PBM_SETRANGE = 0x0401, PBM_SETPOS = 0x0402, PBM_SETSTEP = 0x0404 };

// A control of a dialog, addressed through its dialog window by number.
class CWnd {
public:
    CWnd() = default;
    void Attach(DialogWindow* window, int controlId);
    void SetWindowText(const std::string& text);
    void EnableWindow(bool enable);

protected:
    DialogWindow* m_pWindow = nullptr;
    int m_nId = 0;
};

class CStatic : public CWnd {};

// A progress bar driven by its messages: the range comes as two 16-bit bounds in one long parameter.
class CProgressCtrl : public CWnd {
public:
    void SendMessage(unsigned message, unsigned long wordParam, unsigned long longParam);
};

// Binds a control member to its control number, as the dialog initialises.
void DDX_Control(DialogWindow& window, int controlId, CWnd& control);

}  // namespace vexlor::framework
