#pragma once

#include <memory>
#include <string>

#include "platform/framework/front_end.h"
#include "platform/framework/signal_requests.h"

namespace vexlor::framework {

// The front end for terminals: the dialog is a status line and a progress bar on standard error
// (redrawn in place on a terminal, plain lines otherwise); Ctrl-C is the dialog's cancel command,
// a second Ctrl-C ends the program at once (status 130); SIGTERM or SIGHUP is the quit request
// (the signals are caught from the program's start, see signal_requests.h).
// Boxes print on standard error; a box with a choice asks only when stdin and stderr are terminals
// and otherwise takes the negative answer.
class ConsoleFrontEnd : public FrontEnd {
public:
    explicit ConsoleFrontEnd(FrontEndSettings settings = {});
    ~ConsoleFrontEnd() override;

    std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                     DialogCommandTarget& target) override;
    bool PeekMessage() override;
    bool PumpMessage() override;
    bool OnIdle(long count) override;
    void PostQuitMessage(int exitCode) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    // A terminal has no file chooser: the program goes on with the default database.
    FileChoice ChooseDatabaseFile() override { return {}; }
    std::optional<StartFailure> OpenViewer(const std::string& path) override;
    std::string ViewerName() const override;

private:
    class ConsoleDialog;
    friend class ConsoleDialog;

    FrontEndSettings m_settings;
    ConsoleDialog* m_activeDialog = nullptr;
    PendingInterrupts m_interrupts;
};

}  // namespace vexlor::framework
