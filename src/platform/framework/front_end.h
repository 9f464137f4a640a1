#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/framework/dialog_template.h"
#include "platform/framework/process.h"
#include "platform/framework/settings.h"

namespace vexlor::framework {

// Receives the commands of a modeless dialog (its cancel command among them).
class DialogCommandTarget {
public:
    virtual ~DialogCommandTarget() = default;
    virtual void OnDialogCommand(int controlId) = 0;
};

// A modeless dialog shown by a front end, addressed by control numbers.
class DialogWindow {
public:
    virtual ~DialogWindow() = default;
    virtual void Show() = 0;
    virtual void SetItemText(int controlId, const std::string& text) = 0;
    virtual void EnableItem(int controlId, bool enable) = 0;
    // The bar's range as the 16-bit bounds of a progress control; positions past it show a full bar.
    virtual void SetProgressRange(int controlId, unsigned short lower, unsigned short upper) = 0;
    virtual void SetProgressPos(int controlId, int position) = 0;
};

// What a front end takes from the program's settings.
struct FrontEndSettings {
    std::string viewer;                       // the command that opens the report; empty: the platform's own viewer
    std::string codePage = kDefaultCodePage;  // the code page of the program's texts it shows
};

// What the user did with the system's file chooser.
struct FileChoice {
    enum class Outcome { NotOffered, Cancelled, Chosen };
    Outcome outcome = Outcome::NotOffered;
    std::string path;  // the chosen file
};

// What a windowing system offers the program: modeless dialogs, an event queue, modal boxes,
// the wait cursor and a viewer for the report. main makes one and hands it to what shows something.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    virtual std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                             DialogCommandTarget& target) = 0;

    // Event queue: whether something is pending, and handling one event. PumpMessage returns
    // false when the event was the quit request (which is then consumed).
    virtual bool PeekMessage() = 0;
    virtual bool PumpMessage() = 0;
    // Idle processing; true while more idle work remains for the next count.
    virtual bool OnIdle(long count) = 0;
    virtual void PostQuitMessage(int exitCode) = 0;

    // A modal box; the button chosen, 0 when it cannot be shown.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style) = 0;
    // A box for a text the single-byte texts cannot hold: a front end that shows UTF-16 shows utf8Text,
    // the others text.
    virtual int MessageBoxUtf8(const std::string& /*utf8Text*/, const std::string& text, const std::string& caption,
                               unsigned style) {
        return MessageBox(text, caption, style);
    }

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Offers the system's file chooser for a database file; NotOffered on a front end without one.
    virtual FileChoice ChooseDatabaseFile() = 0;

    // Opens the report for the user; why not when no viewer could be started.
    virtual std::optional<StartFailure> OpenViewer(const std::string& path) = 0;
    // The viewer OpenViewer starts, as the completion box names it.
    virtual std::string ViewerName() const = 0;
};

}  // namespace vexlor::framework
