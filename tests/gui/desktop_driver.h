#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Drives and inspects the display of the tests as a user would: input through the X server
// (xdotool), window contents read back from the screen (Xlib).
namespace gui_test {

using WindowId = unsigned long;

struct Rectangle {
    int x;
    int y;
    int width;
    int height;
};

// The visible top-level windows whose title is exactly the text.
std::vector<WindowId> VisibleWindowsTitled(const std::string& title);

// The first visible window with the title other than `besides`; 0 when none came within a minute.
WindowId AwaitWindow(const std::string& title, WindowId besides = 0);

// A property of 32-bit items (such as _MOTIF_WM_HINTS or _NET_WM_ICON) as the window has it; empty when
// the window has none.
std::vector<long> WindowProperty(WindowId window, const std::string& name);

// The window's place and size on the screen.
Rectangle WindowRectangle(WindowId window);

// A click with the left button at a point of the window.
void ClickAt(WindowId window, int x, int y);
// A key press (an X key name such as "Escape" or "Return") after giving the window the focus.
void PressKey(WindowId window, const std::string& keyName);
// The close request a window manager sends when the user closes the window (WM_DELETE_WINDOW).
void RequestClose(WindowId window);

// A window's contents as the screen shows them, as 0xRRGGBB pixels.
class Screenshot {
public:
    Screenshot(int width, int height, std::vector<std::uint32_t> pixels);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t Pixel(int x, int y) const {
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
    }
    // Whether both show the same pixels inside the area.
    bool SameIn(const Screenshot& other, const Rectangle& area) const;
    // The right-most column of the area that holds a dark pixel (text), or -1.
    int RightmostDarkColumn(const Rectangle& area) const;

private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};

Screenshot Capture(WindowId window);

// The script of xdotool commands that finds the visible window titled so, waiting for it up to the
// timeout, and focuses it; commands chained after it act on that window.
std::string FindAndFocusCommand(const std::string& title);

// A shell command line run in the background, e.g. to answer a modal box the test is waiting in.
class BackgroundCommand {
public:
    explicit BackgroundCommand(const std::string& commandLine);
    ~BackgroundCommand();
    BackgroundCommand(const BackgroundCommand&) = delete;
    BackgroundCommand& operator=(const BackgroundCommand&) = delete;

    // Waits for the command; its exit status.
    int Wait();

private:
    int m_pid;
};

}  // namespace gui_test
