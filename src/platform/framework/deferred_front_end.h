#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framework/front_end.h"

namespace vexlor::framework {

// A front end whose slow start (loading a toolkit, connecting to the display) runs on a thread of its own
// while the program goes on. Until it has come, dialogs and the wait cursor are recorded, the queue is empty
// but for a signal's request, and whatever needs an answer waits for it. A started front end is made on the
// start's thread, which hands it the recorded dialogs with what they show at once, so that they appear even
// while the program's thread is blocked; when the start fails or gives nothing, the fallback's front end is
// made on the program's thread at its next call (it may write to the standard streams) and takes the
// dialogs the same way. Used from the program's thread, as any front end.
class DeferredFrontEnd : public FrontEnd {
public:
    // Runs on the start's thread; whether the front end can be made. What it throws goes to the fallback.
    using Start = std::function<bool()>;
    // Runs on the start's thread once the start succeeded; null, or what it throws, goes to the fallback.
    using Make = std::function<std::unique_ptr<FrontEnd>()>;
    // Given why the start failed (null when it gave nothing), the front end that serves instead.
    using Fallback = std::function<std::unique_ptr<FrontEnd>(std::exception_ptr failure)>;

    DeferredFrontEnd(Start start, Make make, Fallback fallback);
    // Waits for the start, so that what it started ends with the front end made on it.
    ~DeferredFrontEnd() override;
    DeferredFrontEnd(const DeferredFrontEnd&) = delete;
    DeferredFrontEnd& operator=(const DeferredFrontEnd&) = delete;

    std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog,
                                                     DialogCommandTarget& target) override;
    bool PeekMessage() override;
    bool PumpMessage() override;
    bool OnIdle(long count) override;
    void PostQuitMessage(int exitCode) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override;
    int MessageBoxUtf8(const std::string& utf8Text, const std::string& text, const std::string& caption,
                       unsigned style) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    FileChoice ChooseDatabaseFile() override;
    std::optional<StartFailure> OpenViewer(const std::string& path) override;
    std::string ViewerName() const override;

    class RecordedDialog;

private:
    void RunStart(const Start& start);
    // The front end once it has come, the fallback's made now if the start has ended without one; null
    // before.
    FrontEnd* ArrivedFrontEnd() const;
    // The front end, waiting for the start.
    FrontEnd& ArrivedOrWait() const;
    // Hands the recorded dialogs and wait cursor to the front end that has come; with the lock held.
    void Arrive(std::unique_ptr<FrontEnd> frontEnd) const;

    Make m_make;
    Fallback m_fallback;
    mutable std::mutex m_mutex;  // the front end's coming, the records
    mutable std::unique_ptr<FrontEnd> m_frontEnd;
    mutable std::atomic<FrontEnd*> m_arrived = nullptr;
    std::atomic<bool> m_startEnded = false;
    std::exception_ptr m_startFailure;  // written by the start's thread before it ends
    mutable std::vector<RecordedDialog*> m_recordedDialogs;
    mutable int m_waitCursorDepth = 0;
    mutable std::thread m_starter;  // last: it runs on the members above
};

}  // namespace vexlor::framework
