#pragma once

// The signals the program takes as requests, caught before anything else of it runs: Ctrl-C (SIGINT)
// is a click on Cancel and a second one ends the program at once with status 130; SIGTERM and SIGHUP
// ask it to quit; a reader that goes away (SIGPIPE) makes the write fail instead of ending the program.
// The handlers only count and flag; the front ends take the requests where they serve their queue.
// Blocking calls are not restarted after a signal, so that a wait (a question on the terminal, a data
// source) can end on it.

// Installs the handlers and unblocks the signals a parent may have blocked. Safe to call again.
void CatchRequestSignals();

// Ctrl-Cs received so far.
unsigned InterruptCount();

// The quit request, from a signal or posted by the program itself.
bool IsQuitRequested();
void RequestQuit();
// True when a quit was requested; none is afterwards.
bool TakeQuitRequest();

// Gives Ctrl-C back its default action (for a front end that has no use for it); true when one or more
// came before.
bool ReleaseInterruptSignal();
