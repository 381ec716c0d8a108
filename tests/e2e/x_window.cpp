/*
 * Drives and inspects windows on an X server through a single Display connection, which the
 * constructor opens and the destructor closes. Lookups that depend on another program's progress
 * poll until a deadline, while the rest ask the server once and report a failed call in their
 * result. Methods that change something on the server end with XSync, so the server has processed
 * the request when they return, though the program owning the window may not have reacted yet. Key
 * presses go through the XTEST extension, whose presence is checked on connecting.
 */
#include "x_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

namespace {

// Xlib's default handler ends the process; a test must survive a window
// that vanishes under it. The failed call's own result tells the caller.
int ignoreXError(Display*, XErrorEvent*)
{
    // Xlib ignores the value; returning at all is what lets the process go on.
    return 0;
}

constexpr std::chrono::milliseconds pollInterval{10};

// The condition is tested before the deadline, so it runs at least once even with a zero timeout.
// With 25 ms and a quick condition, the tests fall at about 0, 10, 20 and 30 ms, and the last one
// ends the wait with false.
template <typename Condition> bool pollUntil(std::chrono::milliseconds timeout, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pollInterval);
    }
}

// Counts the zero bits below the lowest set bit: 0xFF00 gives 8. A zero mask gives 0, since the
// loop would otherwise never end.
int lowestBit(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1UL) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Pixel 0x336699 with mask 0xFF0000 gives 0x330000 >> 16, which is 51. The value is not scaled: a
// mask five bits wide yields 0 to 31.
int channel(unsigned long pixel, unsigned long mask)
{
    return static_cast<int>((pixel & mask) >> lowestBit(mask));
}

} // namespace

std::ostream& operator<<(std::ostream& out, const WindowSize& size)
{
    return out << size.width << "x" << size.height;
}

XConnection::XConnection(const std::string& displayName)
{
    // The handler belongs to the whole process, not to this connection, and stays installed after
    // the connection closes.
    XSetErrorHandler(ignoreXError);
    display_ = XOpenDisplay(displayName.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to X display " + displayName);
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        // The destructor does not run when the constructor throws, so the display is closed here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server on " + displayName + " has no XTEST extension");
    }
}

XConnection::~XConnection()
{
    XCloseDisplay(display_);
}

Window XConnection::waitForTopLevelWindow(const std::string& name,
                                          std::chrono::milliseconds timeout)
{
    Window found = None;
    const bool appeared = pollUntil(timeout, [&] {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // A failed query counts as "not yet" and is repeated until the deadline.
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            return false;
        }
        for (unsigned int i = 0; i < count && found == None; ++i) {
            // A window destroyed since the query has no name, and nullopt compares unequal to any
            // string, even an empty one.
            if (wmName(children[i]) == name) {
                found = children[i];
            }
        }
        XFree(children);
        return found != None;
    });
    if (!appeared) {
        throw std::runtime_error("no top-level window named \"" + name + "\" appeared");
    }
    return found;
}

bool XConnection::waitUntilViewable(Window window, std::chrono::milliseconds timeout)
{
    return pollUntil(timeout, [&] {
        XWindowAttributes attributes;
        // The attributes are filled in only on success, so the call must come first. IsViewable
        // also requires each ancestor to be mapped.
        return XGetWindowAttributes(display_, window, &attributes) &&
               attributes.map_state == IsViewable;
    });
}

std::vector<Window> XConnection::viewableTopLevelWindows()
{
    std::vector<Window> viewable;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        return viewable;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window destroyed since the query fails here and is simply left out.
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            viewable.push_back(children[i]);
        }
    }
    XFree(children);
    return viewable;
}

std::optional<std::string> XConnection::wmName(Window window)
{
    char* text = nullptr;
    if (!XFetchName(display_, window, &text) || text == nullptr) {
        return std::nullopt;
    }
    // Copied because the buffer is Xlib's and is freed next.
    std::string name(text);
    XFree(text);
    return name;
}

std::optional<std::string> XConnection::netWmName(Window window)
{
    const Atom property = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 4096 bytes of the name are read.
    if (XGetWindowProperty(display_, window, property, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) != Success) {
        return std::nullopt;
    }
    std::optional<std::string> name;
    // Success alone does not mean the property exists: a missing one reports type None. Format 8
    // is what makes count a number of bytes.
    if (data != nullptr && type == utf8 && format == 8) {
        name = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return name;
}

std::optional<WindowSize> XConnection::size(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) {
        return std::nullopt;
    }
    return WindowSize{attributes.width, attributes.height};
}

bool XConnection::focus(Window window)
{
    // This request has no reply, and an error such as an unviewable window is swallowed by the
    // handler, so the outcome is read back from the server.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
    Window focused = None;
    int revert = 0;
    XGetInputFocus(display_, &focused, &revert);
    return focused == window;
}

namespace {

// Translates the whole list before returning, so an unmapped keysym throws before the caller has
// sent any key event.
std::vector<KeyCode> keyCodes(Display* display, const std::vector<unsigned long>& keysyms)
{
    std::vector<KeyCode> codes;
    for (unsigned long keysym : keysyms) {
        // A key code names a physical key without its modifiers, so a shifted symbol needs Shift
        // in the list as well.
        const KeyCode code = XKeysymToKeycode(display, keysym);
        if (code == 0) {
            const char* name = XKeysymToString(keysym);
            throw std::runtime_error(std::string("no key code for keysym ") +
                                     (name != nullptr ? name : "?"));
        }
        codes.push_back(code);
    }
    return codes;
}

} // namespace

void XConnection::typeChord(const std::vector<unsigned long>& keysyms)
{
    pressKeys(keysyms);
    releaseKeys(keysyms);
}

void XConnection::pressKeys(const std::vector<unsigned long>& keysyms)
{
    for (KeyCode code : keyCodes(display_, keysyms)) {
        // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is sent at
        // once.
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
    }
    XSync(display_, False);
}

void XConnection::releaseKeys(const std::vector<unsigned long>& keysyms)
{
    const std::vector<KeyCode> codes = keyCodes(display_, keysyms);
    // For {Shift, x} the x goes up while Shift is still down, as in normal typing.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        XTestFakeKeyEvent(display_, *code, False, CurrentTime);
    }
    XSync(display_, False);
}

void XConnection::resize(Window window, int width, int height)
{
    // Both sizes must be positive: the server rejects a zero, and with the error ignored the
    // window keeps its old size.
    XResizeWindow(display_, window, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    XSync(display_, False);
}

void XConnection::sendDeleteWindow(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    // Format 32 selects the data.l array, whatever the size of a long.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers the event to the client that created the window.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

std::optional<RgbImage> XConnection::capture(Window window)
{
    const std::optional<WindowSize> extent = size(window);
    if (!extent || extent->width <= 0 || extent->height <= 0) {
        return std::nullopt;
    }
    // The server refuses an area that is not viewable or reaches off the screen, also when the
    // window has shrunk since its size was read; the result is then null.
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned int>(extent->width),
                              static_cast<unsigned int>(extent->height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    RgbImage result;
    result.width = image->width;
    result.height = image->height;
    result.pixels.reserve(static_cast<std::size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // XGetPixel hides the image's depth and byte order. Pixels are stored row by row from
            // the top, so (x, y) ends up at y * width + x.
            const unsigned long pixel = XGetPixel(image, x, y);
            result.pixels.push_back(Rgb{channel(pixel, image->red_mask),
                                        channel(pixel, image->green_mask),
                                        channel(pixel, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return result;
}
