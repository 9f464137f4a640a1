// Runs a command and times it to its end, closing the first window with the given title as soon as the
// X server maps it, as a user's immediate answer would (the window is asked to close, as Escape does).
// Unlike polling for the window, the answer costs the command no time beyond its own handling of it.
// Usage: box_answerer TITLE COMMAND [ARGUMENT...]; prints the seconds from the start to the end of the
// command and exits with its exit status (1 when it cannot be started or the display cannot be opened).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/x11_close_request.h"

extern char** environ;

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

bool HasTitle(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return false;
    }
    const bool same = title == name;
    XFree(name);
    return same;
}

// Answers the first mapped window with the title among the events waiting; true once answered.
bool AnswerMappedWindow(Display* display, const std::string& title) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && HasTitle(display, event.xmap.window, title)) {
            test_support::SendCloseRequest(display, event.xmap.window);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: box_answerer TITLE COMMAND [ARGUMENT...]\n", stderr);
        return 1;
    }
    const std::string title = argv[1];
    const DisplayConnection display(XOpenDisplay(nullptr));
    if (!display) {
        std::fputs("box_answerer: cannot open the display\n", stderr);
        return 1;
    }
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    XSync(display.get(), False);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    if (posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "box_answerer: cannot start %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    bool answered = false;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (!answered) {
            pollfd events{ConnectionNumber(display.get()), POLLIN, 0};
            poll(&events, 1, 1);
            answered = AnswerMappedWindow(display.get(), title);
            if (answered && std::getenv("BOX_ANSWERER_TRACE") != nullptr) {
                const std::chrono::duration<double> shown = std::chrono::steady_clock::now() - start;
                std::fprintf(stderr, "box_answerer: answered at %.6f\n", shown.count());
            }
        } else {
            waitpid(child, &status, 0);
            break;
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", elapsed.count());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
