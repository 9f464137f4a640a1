#pragma once

#include <functional>
#include <string>

#include "platform/framework/front_end.h"

namespace vexlor::framework {

// A dialog window that hands each change on as a call on another window, for a window that is made later
// or lives on another thread: Apply makes the call now, later or there, in the order the changes came.
class ForwardingDialogWindow : public DialogWindow {
public:
    using Change = std::function<void(DialogWindow&)>;

    void Show() final {
        Apply([](DialogWindow& window) { window.Show(); });
    }
    void SetItemText(int controlId, const std::string& text) final {
        Apply([controlId, text](DialogWindow& window) { window.SetItemText(controlId, text); });
    }
    void EnableItem(int controlId, bool enable) final {
        Apply([controlId, enable](DialogWindow& window) { window.EnableItem(controlId, enable); });
    }
    void SetProgressRange(int controlId, unsigned short lower, unsigned short upper) final {
        Apply([controlId, lower, upper](DialogWindow& window) { window.SetProgressRange(controlId, lower, upper); });
    }
    void SetProgressPos(int controlId, int position) final {
        Apply([controlId, position](DialogWindow& window) { window.SetProgressPos(controlId, position); });
    }

protected:
    virtual void Apply(Change change) = 0;
};

}  // namespace vexlor::framework
