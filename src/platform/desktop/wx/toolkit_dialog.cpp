#include "platform/desktop/wx/toolkit_dialog.h"

#include <optional>
#include <utility>

#include "platform/desktop/wx/wx_dialog_window.h"
#include "platform/framework/interrupt_requests.h"

namespace vexlor::desktop {

using framework::CountInterruptRequest;
using framework::DialogCommandTarget;
using framework::DialogTemplate;
using framework::DialogWindow;

namespace {

// The dialog on the toolkit's thread: its window and where its commands go. Only that thread uses the
// window.
class ToolkitSide : public DialogCommandTarget {
public:
    ToolkitSide(DialogCommandInbox& inbox, unsigned number, std::optional<int> cancelId)
        : m_inbox(inbox), m_number(number), m_cancelId(cancelId) {}

    void OnDialogCommand(int controlId) override {
        if (controlId == m_cancelId) {
            CountInterruptRequest();
        }
        m_inbox.Push({m_number, controlId});
    }

    std::unique_ptr<DialogWindow> window;

private:
    DialogCommandInbox& m_inbox;
    unsigned m_number;
    std::optional<int> m_cancelId;
};

class ToolkitDialog : public DialogWindow {
public:
    ToolkitDialog(ToolkitThread& toolkit, DialogCommandInbox& inbox, unsigned number, const DialogTemplate& dialog,
                  std::optional<int> cancelId, const std::string& codePage)
        : m_toolkit(toolkit), m_side(std::make_shared<ToolkitSide>(inbox, number, cancelId)) {
        m_toolkit.Post(
            [side = m_side, dialog, codePage] { side->window = CreateWxDialogWindow(dialog, *side, codePage); });
    }
    ~ToolkitDialog() override {
        m_toolkit.Post([side = m_side] { side->window.reset(); });
    }
    ToolkitDialog(const ToolkitDialog&) = delete;
    ToolkitDialog& operator=(const ToolkitDialog&) = delete;

    void Show() override {
        OnWindow([](DialogWindow& window) { window.Show(); });
    }
    void SetItemText(int controlId, const std::string& text) override {
        OnWindow([controlId, text](DialogWindow& window) { window.SetItemText(controlId, text); });
    }
    void EnableItem(int controlId, bool enable) override {
        OnWindow([controlId, enable](DialogWindow& window) { window.EnableItem(controlId, enable); });
    }
    void SetProgressRange(int controlId, unsigned short lower, unsigned short upper) override {
        OnWindow([controlId, lower, upper](DialogWindow& window) { window.SetProgressRange(controlId, lower, upper); });
    }
    void SetProgressPos(int controlId, int position) override {
        OnWindow([controlId, position](DialogWindow& window) { window.SetProgressPos(controlId, position); });
    }

private:
    // Runs the change of the window on the toolkit's thread, in order with the dialog's other changes.
    template <typename Change>
    void OnWindow(Change change) {
        m_toolkit.Post([side = m_side, change = std::move(change)] {
            if (side->window) {
                change(*side->window);
            }
        });
    }

    ToolkitThread& m_toolkit;
    std::shared_ptr<ToolkitSide> m_side;
};

}  // namespace

std::unique_ptr<DialogWindow> CreateToolkitDialog(ToolkitThread& toolkit, DialogCommandInbox& inbox, unsigned number,
                                                  const DialogTemplate& dialog, std::optional<int> cancelId,
                                                  const std::string& codePage) {
    return std::make_unique<ToolkitDialog>(toolkit, inbox, number, dialog, cancelId, codePage);
}

}  // namespace vexlor::desktop
