/*
 * Builds a toolkit window from a dialog template and lets the caller drive it by control number.
 * TemplateDialog makes the controls in its constructor and turns clicks, Escape and close requests
 * into OnDialogCommand calls on the target. WxDialogWindow wraps it, converts new texts from the
 * code page and keeps the progress scales. The template's control ids link the two, as later calls
 * look their control up by id. On destruction the wrapper cuts the target off before it lets the
 * window go.
 */
#include "platform/desktop/wx/wx_dialog_window.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/desktop/wx/program_icons.h"
#include "platform/desktop/wx/progress_scale.h"
#include "platform/desktop/wx/toolkit_text.h"

namespace vexlor::desktop {

using framework::DialogCommandTarget;
using framework::DialogControl;
using framework::DialogTemplate;
using framework::DialogWindow;

namespace {

wxString ToolkitLabel(const std::string& text, const std::string& codePage) {
    return wxString::FromUTF8(ToToolkitText(text, codePage));
}

// A caption without minimise and maximise boxes, as the template's style has none.
long FrameStyle(const DialogTemplate& dialog) {
    return dialog.hasCloseBox ? wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX : wxCAPTION;
}

// The dialog's window. Its buttons and its cancel command go to the target; it never closes itself.
class TemplateDialog : public wxDialog {
public:
    TemplateDialog(const DialogTemplate& dialog, DialogCommandTarget& target, const std::string& codePage)
        : wxDialog(nullptr, wxID_ANY, ToolkitLabel(dialog.caption, codePage), wxDefaultPosition, wxDefaultSize,
                   FrameStyle(dialog)),
          m_target(&target) {
        SetIcons(ProgramIcons());
        // Dialog units are measured in the window's current font, so the font has to be set before
        // the first conversion below.
        SetFont(wxFontInfo(dialog.fontPoints).Family(wxFONTFAMILY_SWISS).FaceName(dialog.fontName));
        SetClientSize(ConvertDialogToPixels(wxSize(dialog.width, dialog.height)));
        for (const DialogControl& control : dialog.controls) {
            AddControl(control, codePage);
        }
        if (dialog.centred) {
            CentreOnScreen();
        }
        // Button events travel up from child to parent, so this one binding serves the buttons
        // made above.
        Bind(wxEVT_BUTTON, &TemplateDialog::OnButton, this);
        // The hook sees a key before the focused control does, so Escape works wherever the focus
        // is.
        Bind(wxEVT_CHAR_HOOK, &TemplateDialog::OnKey, this);
        Bind(wxEVT_CLOSE_WINDOW, &TemplateDialog::OnCloseRequest, this);
    }

    // After this no command reaches the target.
    void DetachTarget() { m_target = nullptr; }

private:
    void AddControl(const DialogControl& control, const std::string& codePage) {
        const wxPoint position = ConvertDialogToPixels(wxPoint(control.x, control.y));
        const wxSize size = ConvertDialogToPixels(wxSize(control.width, control.height));
        const long border = control.bordered ? wxBORDER_SIMPLE : wxBORDER_DEFAULT;
        switch (control.kind) {
        case DialogControl::Kind::PushButton:
            // The dialog owns its child controls and deletes them with itself, so the pointer is
            // not kept.
            new wxButton(this, control.id, ToolkitLabel(control.text, codePage), position, size, border);
            if (control.isCancelCommand) {
                m_cancelId = control.id;
            }
            break;
        case DialogControl::Kind::StaticText:
            // Without wxST_NO_AUTORESIZE a later SetItemText would shrink or grow the control to
            // fit its new text.
            new wxStaticText(this, control.id, ToolkitLabel(control.text, codePage), position, size,
                             wxALIGN_LEFT | wxST_NO_AUTORESIZE | border);
            break;
        case DialogControl::Kind::ProgressBar:
            // The window text of a progress control is never shown.
            new wxGauge(this, control.id, 100, position, size, wxGA_HORIZONTAL | border);
            break;
        }
    }

    // The event is not skipped, so wxDialog's own handling of the standard OK and Cancel ids,
    // which would close the dialog, does not run.
    void OnButton(wxCommandEvent& event) { SendCommand(event.GetId()); }

    void OnKey(wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            SendCancelCommand();
        } else {
            // An unskipped key would end here and never reach the focused control.
            event.Skip();
        }
    }

    void OnCloseRequest(wxCloseEvent& event) {
        SendCancelCommand();
        // A forced close cannot be vetoed: the window is then destroyed, and the wrapper's weak
        // reference turns null.
        if (event.CanVeto()) {
            event.Veto();
        } else {
            Destroy();
        }
    }

    void SendCommand(int controlId) const {
        if (m_target != nullptr) {
            m_target->OnDialogCommand(controlId);
        }
    }

    // The cancel command is a click on the cancel button, so it is given only while that is enabled.
    void SendCancelCommand() const {
        if (!m_cancelId) {
            return;
        }
        const wxWindow* cancel = FindWindow(*m_cancelId);
        // IsEnabled is also false while the dialog itself is disabled, as behind a modal box.
        if (cancel != nullptr && cancel->IsEnabled()) {
            SendCommand(*m_cancelId);
        }
    }

    // Not owned; it must outlive the dialog or be detached first.
    DialogCommandTarget* m_target;
    std::optional<int> m_cancelId;
};

class WxDialogWindow : public DialogWindow {
public:
    WxDialogWindow(const DialogTemplate& dialog, DialogCommandTarget& target, std::string codePage)
        : m_dialog(new TemplateDialog(dialog, target, codePage)), m_codePage(std::move(codePage)) {}

    ~WxDialogWindow() override {
        if (m_dialog) {
            // Destroy deletes a top-level window only later, from the event loop, so an event may
            // still arrive in between; the target is detached first and the window hidden at once.
            m_dialog->DetachTarget();
            m_dialog->Hide();
            m_dialog->Destroy();
        }
    }

    WxDialogWindow(const WxDialogWindow&) = delete;
    WxDialogWindow& operator=(const WxDialogWindow&) = delete;

    void Show() override {
        if (m_dialog) {
            m_dialog->Show();
        }
    }

    void SetItemText(int controlId, const std::string& text) override {
        if (wxWindow* control = Control(controlId)) {
            control->SetLabel(ToolkitLabel(text, m_codePage));
        }
    }

    void EnableItem(int controlId, bool enable) override {
        if (wxWindow* control = Control(controlId)) {
            control->Enable(enable);
        }
    }

    void SetProgressRange(int controlId, unsigned short lower, unsigned short upper) override {
        // The scale is made on first use, so range and position may be set in either order.
        ProgressScale& scale = m_progress[controlId];
        scale.SetRange(lower, upper);
        ShowProgress(controlId, scale);
    }

    void SetProgressPos(int controlId, int position) override {
        ProgressScale& scale = m_progress[controlId];
        scale.SetPosition(position);
        ShowProgress(controlId, scale);
    }

private:
    // The control with that number; null when the dialog has none or is gone.
    wxWindow* Control(int controlId) const { return m_dialog ? m_dialog->FindWindow(controlId) : nullptr; }

    void ShowProgress(int controlId, const ProgressScale& scale) const {
        // The cast gives null for a missing control or one that is no gauge; the scale keeps its
        // values all the same.
        if (auto* gauge = wxDynamicCast(Control(controlId), wxGauge)) {
            const ProgressScale::Fill fill = scale.CurrentFill();
            // The range goes first because a value must lie within it: with length 500 and 300
            // filled, the value would exceed the initial range of 100.
            gauge->SetRange(fill.length);
            gauge->SetValue(fill.filled);
        }
    }

    // Declared before m_codePage, so the dialog is built from the constructor's codePage before
    // that is moved from.
    wxWeakRef<TemplateDialog> m_dialog;
    std::map<int, ProgressScale> m_progress;
    std::string m_codePage;
};

}  // namespace

std::unique_ptr<DialogWindow> CreateWxDialogWindow(const DialogTemplate& dialog, DialogCommandTarget& target,
                                                   const std::string& codePage) {
    return std::make_unique<WxDialogWindow>(dialog, target, codePage);
}

}  // namespace vexlor::desktop
