#pragma once

namespace vexlor::framework {

// The signals the program takes as requests, caught before anything else of it runs: Ctrl-C (SIGINT)
// is a click on Cancel in either front end and a second one ends the program at once with status 130; SIGTERM and
// SIGHUP ask it to quit; a reader that goes away (SIGPIPE) makes the write fail instead of ending the program. The
// handlers only count and flag; the front ends take the requests where they serve their queue. Blocking calls are not
// restarted after a signal, so that a wait (a question on the terminal, a data source) can end on it.

// Installs the handlers and unblocks the signals a parent may have blocked. Safe to call again.
void CatchRequestSignals();

// Ctrl-Cs received so far.
unsigned InterruptCount();

// The Ctrl-Cs a front end has not yet handed to its dialog as the cancel command.
class PendingInterrupts {
public:
    bool IsPending() const { return InterruptCount() > m_taken; }
    // True when one was pending; it is then taken.
    bool Take() {
        if (!IsPending()) {
            return false;
        }
        ++m_taken;
        return true;
    }

private:
    unsigned m_taken = 0;
};

// The quit request, from a signal or posted by the program itself.
bool IsQuitRequested();
void RequestQuit();
// True when a quit was requested; none is afterwards.
bool TakeQuitRequest();

}  // namespace vexlor::framework
