/*
 * Splits a dialog between two threads. The program's thread holds a ToolkitDialog, which turns
 * creation, each change and destruction into tasks posted in that order; the tasks share a
 * ToolkitSide, which owns the real window on the toolkit's thread. Commands travel the other way,
 * from the window through ToolkitSide into the inbox.
 */
#include "platform/desktop/wx/toolkit_dialog.h"

#include <optional>
#include <utility>

#include "platform/desktop/wx/wx_dialog_window.h"
#include "platform/framework/forwarding_dialog_window.h"
#include "platform/framework/interrupt_requests.h"

namespace vexlor::desktop {

using framework::CountInterruptRequest;
using framework::DialogCommandTarget;
using framework::DialogTemplate;
using framework::DialogWindow;
using framework::ForwardingDialogWindow;

namespace {

// The dialog on the toolkit's thread: its window and where its commands go. Only that thread uses the
// window.
class ToolkitSide : public DialogCommandTarget {
public:
    ToolkitSide(DialogCommandInbox& inbox, unsigned number, std::optional<int> cancelId)
        : m_inbox(inbox), m_number(number), m_cancelId(cancelId) {}

    void OnDialogCommand(int controlId) override {
        // An empty cancelId equals no control id, so such a dialog never counts an interrupt. The
        // cancel command is still pushed like any other.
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

class ToolkitDialog : public ForwardingDialogWindow {
public:
    ToolkitDialog(ToolkitThread& toolkit, DialogCommandInbox& inbox, unsigned number, const DialogTemplate& dialog,
                  std::optional<int> cancelId, const std::string& codePage)
        : m_toolkit(toolkit), m_side(std::make_shared<ToolkitSide>(inbox, number, cancelId)) {
        // The task may run after the constructor has returned, so it holds its own copies of the
        // template and code page.
        m_toolkit.Post(
            [side = m_side, dialog, codePage] { side->window = CreateWxDialogWindow(dialog, *side, codePage); });
    }
    ~ToolkitDialog() override {
        // The task's share of the side keeps it alive until the window, which refers to it as its
        // command target, is gone.
        m_toolkit.Post([side = m_side] { side->window.reset(); });
    }
    ToolkitDialog(const ToolkitDialog&) = delete;
    ToolkitDialog& operator=(const ToolkitDialog&) = delete;

private:
    // On the toolkit's thread, in order with the dialog's other changes.
    void Apply(Change change) override {
        m_toolkit.Post([side = m_side, change = std::move(change)] {
            // The window stays null when its creation threw; later changes are then skipped.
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
