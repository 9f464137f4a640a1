/*
 * Finds, operates and reads windows of an X display for the GUI tests, and runs helper commands
 * beside them. Searches by title, clicks and keys are xdotool command lines run by a shell, so a
 * title passes through ExactTitlePattern and then ShellQuoted. Attributes, properties, pixels and
 * close requests go through Xlib, over a connection that each call opens and closes for itself.
 * The only state kept between calls is the process id in a BackgroundCommand, held until the
 * command is waited for or killed.
 */
#include "gui/desktop_driver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/x11_close_request.h"

// Handed to posix_spawnp, so that a background command sees the same environment as the test,
// DISPLAY included.
extern char** environ;

namespace gui_test {

namespace {

// Passed to timeout in FindAndFocusCommand, because xdotool search --sync by itself waits without
// limit.
constexpr int kFindTimeoutSeconds = 20;

// Within single quotes a shell takes all but the single quote literally. Each one therefore closes
// the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// xdotool matches titles as extended regular expressions.
std::string ExactTitlePattern(const std::string& title) {
    std::string pattern = "^";
    for (const char c : title) {
        // For example, "Scan (1)" becomes "^Scan \(1\)$". The anchors keep longer titles that
        // contain the text from matching.
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "$";
}

// The exit status is dropped, so a command that fails looks like one that printed nothing.
// VisibleWindowsTitled relies on this, as xdotool reports failure when no window matches.
std::string CommandOutput(const std::string& commandLine) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(commandLine.c_str(), "r"), pclose);
    if (!pipe) {
        throw std::runtime_error("cannot run " + commandLine);
    }
    std::string output;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        output.append(buffer, n);
    }
    return output;
}

void RunOrThrow(const std::string& commandLine) {
    if (std::system(commandLine.c_str()) != 0) {
        throw std::runtime_error("failed: " + commandLine);
    }
}

using DisplayConnection = std::unique_ptr<Display, int (*)(Display*)>;

DisplayConnection OpenDisplay() {
    DisplayConnection display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        throw std::runtime_error("cannot open the X display");
    }
    return display;
}

}  // namespace

std::vector<WindowId> VisibleWindowsTitled(const std::string& title) {
    std::istringstream lines(
        CommandOutput("xdotool search --onlyvisible --name " + ShellQuoted(ExactTitlePattern(title)) + " 2>/dev/null"));
    std::vector<WindowId> windows;
    // xdotool prints one decimal id per line; empty output ends the loop at once and gives an
    // empty list.
    for (WindowId window; lines >> window;) {
        windows.push_back(window);
    }
    return windows;
}

WindowId AwaitWindow(const std::string& title, WindowId besides) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // With `besides` a caller can wait for a second box while the first, of the same title, is
        // still on the screen. X gives no window the id 0, so the default excludes none.
        for (const WindowId window : VisibleWindowsTitled(title)) {
            if (window != besides) {
                return window;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

std::vector<long> WindowProperty(WindowId window, const std::string& name) {
    const DisplayConnection display = OpenDisplay();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    // The length counts 32-bit units, so up to 4 MiB is read. The format test turns away 8-bit and
    // 16-bit items, which Xlib does not store as longs.
    if (XGetWindowProperty(display.get(), window, XInternAtom(display.get(), name.c_str(), False), 0, 1L << 20, False,
                           AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
        format == 32 && data != nullptr) {
        // Xlib hands 32-bit items out as longs.
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    // Kept apart from the use of the data, because Xlib can allocate a buffer even when the
    // property has no items or another format.
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

Rectangle WindowRectangle(WindowId window) {
    const DisplayConnection display = OpenDisplay();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display.get(), window, &attributes) == 0) {
        throw std::runtime_error("no such window");
    }
    Window child = 0;
    int x = 0;
    int y = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin to the root gives its place on the screen.
    XTranslateCoordinates(display.get(), window, attributes.root, 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void ClickAt(WindowId window, int x, int y) {
    RunOrThrow("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
               std::to_string(y) + " click 1");
}

void PressKey(WindowId window, const std::string& keyName) {
    // The --sync makes xdotool wait until the focus has moved; otherwise the key could go to the
    // window that had it before.
    RunOrThrow("xdotool windowfocus --sync " + std::to_string(window) + " key " + ShellQuoted(keyName));
}

void RequestClose(WindowId window) {
    const DisplayConnection display = OpenDisplay();
    test_support::SendCloseRequest(display.get(), window);
}

Screenshot::Screenshot(int width, int height, std::vector<std::uint32_t> pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)) {
}

// The area must lie inside both images, as Pixel checks no bounds. The images may differ in width,
// since each finds the pixel with its own; an empty area counts as the same.
bool Screenshot::SameIn(const Screenshot& other, const Rectangle& area) const {
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (Pixel(x, y) != other.Pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

int Screenshot::RightmostDarkColumn(const Rectangle& area) const {
    for (int x = area.x + area.width - 1; x >= area.x; --x) {
        for (int y = area.y; y < area.y + area.height; ++y) {
            const std::uint32_t pixel = Pixel(x, y);
            // Red, green and blue weigh 3, 6 and 1 tenths. Pure blue gives 255 / 10 = 25 and is
            // dark, yellow gives 2295 / 10 = 229 and is not; a grey is dark up to 127.
            const unsigned luminance = ((pixel >> 16 & 0xFF) * 3 + (pixel >> 8 & 0xFF) * 6 + (pixel & 0xFF)) / 10;
            if (luminance < 128) {
                return x;
            }
        }
    }
    return -1;
}

Screenshot Capture(WindowId window) {
    const DisplayConnection display = OpenDisplay();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display.get(), window, &attributes) == 0) {
        throw std::runtime_error("no such window");
    }
    // XDestroyImage is a macro, so it needs a function around it to serve as the deleter.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(display.get(), window, 0, 0, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap),
        destroy);
    if (!image) {
        throw std::runtime_error("cannot read the window's image");
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(attributes.width) * static_cast<std::size_t>(attributes.height));
    // The rows are stored one after another, the order in which Screenshot::Pixel computes its
    // index. The mask drops bits above the 24 colour bits, which would otherwise upset
    // comparisons.
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image.get(), x, y) & 0xFFFFFF));
        }
    }
    return Screenshot(attributes.width, attributes.height, std::move(pixels));
}

std::string FindAndFocusCommand(const std::string& title) {
    // The title "Vexlor" gives: timeout 20 xdotool search --sync --onlyvisible --name '^Vexlor$'
    // windowfocus --sync. With " key Return" appended, the key goes to the window found, and the
    // time limit covers the whole chain.
    return "timeout " + std::to_string(kFindTimeoutSeconds) + " xdotool search --sync --onlyvisible --name " +
           ShellQuoted(ExactTitlePattern(title)) + " windowfocus --sync";
}

// The command runs in a process group of its own, so that it can be ended with everything it started.
BackgroundCommand::BackgroundCommand(const std::string& commandLine) : m_pid(-1) {
    const char* argv[] = {"sh", "-c", commandLine.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 means a new group whose id is the child's own process id, which is what lets the
    // destructor address the group as -m_pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "sh", nullptr, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    // Only a failure to start the shell shows here; a command that the shell cannot find appears
    // later, as the exit status from Wait.
    if (spawned != 0) {
        throw std::runtime_error("cannot run " + commandLine);
    }
    m_pid = pid;
}

BackgroundCommand::~BackgroundCommand() {
    if (m_pid > 0) {
        // The negative id signals the whole group. Killing comes before waiting, as the wait would
        // otherwise last as long as the command; the wait then keeps the shell from staying a
        // zombie.
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int BackgroundCommand::Wait() {
    int status = 0;
    if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid) {
        return -1;
    }
    // The id is given up once the process has been reaped. The system may use the number again,
    // and the destructor must not kill a stranger; a second Wait returns -1.
    m_pid = -1;
    // Death by a signal is reported the way a shell does it: SIGKILL, number 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace gui_test
