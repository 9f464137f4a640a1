// Starts the desktop front end, shows the progress dialog and serves its events for a moment.
// Exit status 0, or 3 when the front end is not available; it prints nothing of its own, so whatever
// appears on its streams came from the toolkit.
#include <chrono>
#include <thread>

#include "platform/desktop/wx/wx_front_end.h"
#include "resources/progress_dialog_template.h"

using namespace vexlor::desktop;
using namespace vexlor::framework;

namespace {

class NoCommands : public DialogCommandTarget {
public:
    void OnDialogCommand(int) override {}
};

}  // namespace

int main() {
    constexpr int kNotAvailable = 3;
    const std::unique_ptr<FrontEnd> frontEnd = CreateWxFrontEnd(FrontEndSettings{});
    if (!frontEnd) {
        return kNotAvailable;
    }
    NoCommands target;
    const std::unique_ptr<DialogWindow> dialog = frontEnd->CreateDialogWindow(ProgressDialogTemplate(), target);
    dialog->Show();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
        while (frontEnd->PeekMessage() && frontEnd->PumpMessage()) {
        }
        for (long count = 0; frontEnd->OnIdle(count); ++count) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
