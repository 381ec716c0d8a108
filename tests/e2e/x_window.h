#pragma once

#include "rgb_image.h"

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct WindowSize {
    int width = 0;
    int height = 0;
};

std::ostream& operator<<(std::ostream& out, const WindowSize& size);

// One Xlib connection to a test's own X server, for finding, driving and
// reading back the program's window with real X events. X errors (say, a
// window that has just been destroyed) are never fatal: the call reports failure.
class XConnection {
public:
    explicit XConnection(const std::string& displayName); // throws if it cannot connect
    ~XConnection();

    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // The first child of the root window whose WM_NAME is name; throws at the timeout.
    Window waitForTopLevelWindow(const std::string& name, std::chrono::milliseconds timeout);

    bool waitUntilViewable(Window window, std::chrono::milliseconds timeout);

    // The mapped children of the root window, bottom to top.
    std::vector<Window> viewableTopLevelWindows();

    // WM_NAME and _NET_WM_NAME (UTF-8); nullopt when the property is missing.
    std::optional<std::string> wmName(Window window);
    std::optional<std::string> netWmName(Window window);

    std::optional<WindowSize> size(Window window);

    // XSetInputFocus + XSync; true when the server reports the window as focused.
    bool focus(Window window);

    // Presses the keys in order through XTEST, then releases them in reverse
    // order, e.g. {XK_Shift_L, XK_x} for Shift+x.
    void typeChord(const std::vector<unsigned long>& keysyms);
    void pressKeys(const std::vector<unsigned long>& keysyms);
    void releaseKeys(const std::vector<unsigned long>& keysyms); // in reverse order

    void resize(Window window, int width, int height);

    // The WM_PROTOCOLS client message a window manager sends when the user closes a window.
    void sendDeleteWindow(Window window);

    // The window's pixels as the server holds them; nullopt if they cannot be read.
    std::optional<RgbImage> capture(Window window);

private:
    Display* display_ = nullptr;
};
