/*
 * Forwards calls to a front end that a starter thread makes, and keeps records of dialogs and wait
 * cursors until it is there. Arrive is reached in two ways: the starter thread hands over what it
 * made, or a caller that has joined that thread makes the fallback's. It replays the records under
 * the lock and publishes the pointer last, so that later calls can find the front end without
 * locking. Calls that need an answer join the starter thread; the others look first, then record
 * or report nothing to do.
 */
#include "platform/framework/deferred_front_end.h"

#include <algorithm>
#include <utility>

#include "platform/framework/dialog_template.h"
#include "platform/framework/forwarding_dialog_window.h"
#include "platform/framework/signal_requests.h"

namespace vexlor::framework {

// A dialog made before the front end was there: its changes are kept in order and made again on the window
// the front end makes for it once it has come.
class DeferredFrontEnd::RecordedDialog : public ForwardingDialogWindow {
public:
    // With the owner's lock held.
    RecordedDialog(const DeferredFrontEnd& owner, const DialogTemplate& dialog, DialogCommandTarget& target)
        : m_owner(owner), m_template(dialog), m_target(target) {
        m_owner.m_recordedDialogs.push_back(this);
    }
    ~RecordedDialog() override {
        // The lock keeps the starter thread from attaching a window to a dialog that is going
        // away. Once Arrive has emptied the list, the erase finds nothing.
        const std::lock_guard lock(m_owner.m_mutex);
        auto& recorded = m_owner.m_recordedDialogs;
        recorded.erase(std::remove(recorded.begin(), recorded.end(), this), recorded.end());
        // Done here because members are destroyed after the body, when the lock is already
        // released.
        m_window.reset();
    }
    RecordedDialog(const RecordedDialog&) = delete;
    RecordedDialog& operator=(const RecordedDialog&) = delete;

    // The front end has come: the dialog's window, with what was done to the dialog so far; with the
    // owner's lock held.
    void Attach(FrontEnd& frontEnd) {
        m_window = frontEnd.CreateDialogWindow(m_template, m_target);
        for (const auto& change : m_changes) {
            change(*m_window);
        }
        m_changes.clear();
    }

private:
    void Apply(Change change) override {
        // Called before locking, since it may take the same mutex, which is not recursive.
        m_owner.ArrivedFrontEnd();  // a fallback due takes this dialog now
        const std::lock_guard lock(m_owner.m_mutex);
        // Attach sets the window under this lock, so a change is either recorded before the replay
        // or made on the window directly, and none is lost or overtaken.
        if (m_window) {
            change(*m_window);
        } else {
            m_changes.emplace_back(std::move(change));
        }
    }

    const DeferredFrontEnd& m_owner;
    DialogTemplate m_template;
    DialogCommandTarget& m_target;
    std::unique_ptr<DialogWindow> m_window;
    std::vector<Change> m_changes;
};

DeferredFrontEnd::DeferredFrontEnd(Start start, Make make, Fallback fallback)
    : m_make(std::move(make)), m_fallback(std::move(fallback)) {
    m_starter = std::thread([this, start = std::move(start)] { RunStart(start); });
}

DeferredFrontEnd::~DeferredFrontEnd() {
    // The starter thread uses the members, so it must be joined before they go; destroying a
    // joinable std::thread would also end the program.
    ArrivedOrWait();
}

void DeferredFrontEnd::RunStart(const Start& start) {
    std::unique_ptr<FrontEnd> made;
    try {
        if (start()) {
            made = m_make();
        }
    } catch (...) {
        // An exception leaving the thread's function would end the program. It is read after the
        // join, which makes this write visible without the lock.
        m_startFailure = std::current_exception();
    }
    if (made) {
        const std::lock_guard lock(m_mutex);
        Arrive(std::move(made));
    }
    // Set after Arrive, so whoever sees it finds a made front end in place and joins without
    // waiting for the start.
    m_startEnded.store(true, std::memory_order_release);
}

FrontEnd* DeferredFrontEnd::ArrivedFrontEnd() const {
    if (FrontEnd* arrived = m_arrived.load(std::memory_order_acquire)) {
        return arrived;
    }
    if (!m_startEnded.load(std::memory_order_acquire)) {
        return nullptr;
    }
    return &ArrivedOrWait();
}

FrontEnd& DeferredFrontEnd::ArrivedOrWait() const {
    // Joined before locking: the starter thread needs the mutex for Arrive, and holding it here
    // would block both for good.
    if (m_starter.joinable()) {
        m_starter.join();
    }
    const std::lock_guard lock(m_mutex);
    if (!m_frontEnd) {
        // Runs once at most, as m_frontEnd is set afterwards. The fallback must not give null,
        // because the result is dereferenced.
        Arrive(m_fallback(m_startFailure));
    }
    return *m_frontEnd;
}

void DeferredFrontEnd::Arrive(std::unique_ptr<FrontEnd> frontEnd) const {
    m_frontEnd = std::move(frontEnd);
    // Nested waits are repeated one by one, so that the matching EndWaitCursor calls balance: a
    // depth of 2 makes two calls.
    for (int depth = 0; depth < m_waitCursorDepth; ++depth) {
        m_frontEnd->BeginWaitCursor();
    }
    for (RecordedDialog* dialog : std::exchange(m_recordedDialogs, {})) {
        dialog->Attach(*m_frontEnd);
    }
    // Last, because readers of this pointer skip the lock and must not get ahead of the replay.
    m_arrived.store(m_frontEnd.get(), std::memory_order_release);
}

std::unique_ptr<DialogWindow> DeferredFrontEnd::CreateDialogWindow(const DialogTemplate& dialog,
                                                                   DialogCommandTarget& target) {
    if (FrontEnd* frontEnd = ArrivedFrontEnd()) {
        return frontEnd->CreateDialogWindow(dialog, target);
    }
    const std::lock_guard lock(m_mutex);
    // Asked again under the lock, as the front end may have come since the first look.
    if (m_frontEnd) {
        return m_frontEnd->CreateDialogWindow(dialog, target);
    }
    return std::make_unique<RecordedDialog>(*this, dialog, target);
}

bool DeferredFrontEnd::PeekMessage() {
    if (FrontEnd* frontEnd = ArrivedFrontEnd()) {
        return frontEnd->PeekMessage();
    }
    // A Ctrl-C or a quit request does not wait for the start to end by itself.
    if (InterruptCount() != 0 || IsQuitRequested()) {
        return ArrivedOrWait().PeekMessage();
    }
    return false;
}

bool DeferredFrontEnd::PumpMessage() {
    return ArrivedOrWait().PumpMessage();
}

bool DeferredFrontEnd::OnIdle(long count) {
    FrontEnd* frontEnd = ArrivedFrontEnd();
    // False before the arrival: there is no idle work to continue.
    return frontEnd != nullptr && frontEnd->OnIdle(count);
}

void DeferredFrontEnd::PostQuitMessage(int exitCode) {
    ArrivedOrWait().PostQuitMessage(exitCode);
}

int DeferredFrontEnd::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return ArrivedOrWait().MessageBox(text, caption, style);
}

int DeferredFrontEnd::MessageBoxUtf8(const std::string& utf8Text, const std::string& text, const std::string& caption,
                                     unsigned style) {
    return ArrivedOrWait().MessageBoxUtf8(utf8Text, text, caption, style);
}

void DeferredFrontEnd::BeginWaitCursor() {
    // Called for its effect, making a fallback that is due, and outside the lock it may take.
    ArrivedFrontEnd();
    const std::lock_guard lock(m_mutex);
    if (m_frontEnd) {
        m_frontEnd->BeginWaitCursor();
    } else {
        ++m_waitCursorDepth;
    }
}

void DeferredFrontEnd::EndWaitCursor() {
    ArrivedFrontEnd();
    const std::lock_guard lock(m_mutex);
    if (m_frontEnd) {
        // An end without a recorded beginning is ignored, so the depth stays at 0 or above.
        m_frontEnd->EndWaitCursor();
    } else if (m_waitCursorDepth > 0) {
        --m_waitCursorDepth;
    }
}

FileChoice DeferredFrontEnd::ChooseDatabaseFile() {
    return ArrivedOrWait().ChooseDatabaseFile();
}

std::optional<StartFailure> DeferredFrontEnd::OpenViewer(const std::string& path) {
    return ArrivedOrWait().OpenViewer(path);
}

std::string DeferredFrontEnd::ViewerName() const {
    return ArrivedOrWait().ViewerName();
}

}  // namespace vexlor::framework
