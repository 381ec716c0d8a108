// Measures a windowed program's cost: the time from starting it until its
// first frame is on the screen, its peak memory, and the CPU it uses while
// no events arrive. Runs on the display named by DISPLAY.
//
//   startup_probe <window name> <program> [runs]
//
// Prints one line per run: start-to-frame milliseconds, peak resident
// kilobytes, and CPU milliseconds used in 2 idle seconds.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Looks only at the direct children of root, without descending, and needs the exact name. Returns
// 0 when there is no match, which measure takes as a reason to ask again.
Window findWindow(Display* display, Window root, const char* name)
{
    Window rootReturn, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* windowName = nullptr;
        if (XFetchName(display, children[i], &windowName) && windowName != nullptr) {
            if (std::strcmp(windowName, name) == 0) {
                found = children[i];
            }
            // Xlib allocates both the name and the child list, and the caller has to free them;
            // this runs on every poll, so a leak would grow quickly.
            XFree(windowName);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// True once the window shows anything but black: a drawn first frame.
bool showsAFrame(Display* display, Window window)
{
    XWindowAttributes attributes;
    // XGetImage on a window that is not viewable raises a protocol error, and Xlib's default
    // handler ends the process on one.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool lit = false;
    // Every third pixel in each direction is enough to notice a frame: an 800 by 600 window takes
    // at most 267 * 200 = 53400 reads. The first lit pixel ends both loops.
    for (int y = 0; y < attributes.height && !lit; y += 3) {
        for (int x = 0; x < attributes.width && !lit; x += 3) {
            // The mask drops the bits above the low 24, which may be set even where the colour is
            // black.
            lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
        }
    }
    XDestroyImage(image);
    return lit;
}

// User plus system time of the process in clock ticks, or -1 when it cannot be read.
long cpuTicks(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return -1;
    }
    char buffer[1024] = {};
    const size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[length] = '\0';
    // Fields after the parenthesised command name: state is field 3, utime 14, stime 15.
    const char* rest = std::strrchr(buffer, ')');
    // The search runs from the end because the command name may itself contain a closing
    // parenthesis.
    if (rest == nullptr) {
        return -1;
    }
    long utime = 0, stime = 0;
    // rest + 2 skips the parenthesis and the space, landing on field 3. One %*c and ten skipped
    // numbers cover fields 3 to 13, so the two %ld read 14 and 15. Skipped fields do not count in
    // the result, hence 2.
    if (std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime,
                    &stime) != 2) {
        return -1;
    }
    return utime + stime;
}

void pressEscape(Display* display, Window window)
{
    // Fake key events go to whichever window has the focus, so the focus must be set first.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    // Sends the buffered requests now. The caller goes on to block in wait4, and without this the
    // key press might never reach the program.
    XSync(display, False);
}

// The -1 defaults mean not measured; a run that shows no frame keeps them for both times.
struct Run {
    double startToFrameMs = -1;
    long peakKb = -1;
    double idleCpuMs = -1;
    int status = -1;
};

Run measure(Display* display, const char* windowName, const char* program)
{
    Run run;
    // Taken before fork, so creating the process and loading the program are part of the measured
    // time.
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's report lines are not part of the measurement.
        std::freopen("/dev/null", "w", stdout);
        execl(program, program, static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stream buffers inherited
        // from the parent.
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::seconds(30);
    Window window = 0;
    // Polls without sleeping, so the precision is limited only by the time the queries take. Once
    // found, the window is kept and only its pixels are checked.
    while (Clock::now() < deadline) {
        if (window == 0) {
            window = findWindow(display, DefaultRootWindow(display), windowName);
        }
        if (window != 0 && showsAFrame(display, window)) {
            run.startToFrameMs =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }

    if (run.startToFrameMs >= 0) {
        const long before = cpuTicks(pid);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long after = cpuTicks(pid);
        // Ticks to milliseconds: at 100 ticks per second, 3 ticks are 30 ms. Both readings come
        // before Escape, while the program should still be running.
        run.idleCpuMs = (after - before) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        pressEscape(display, window);
    } else {
        // No window is known to be ready for Escape, so the program is killed; otherwise wait4
        // could block forever.
        kill(pid, SIGKILL);
    }

    int status = 0;
    struct rusage usage {};
    // Reports the usage of this one child, so the peak of an earlier run cannot leak into a later
    // one. Linux gives ru_maxrss in kilobytes.
    wait4(pid, &status, 0, &usage);
    run.peakKb = usage.ru_maxrss;
    // Follows the shell's convention: a program ended by SIGKILL, signal 9, gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <window name> <program> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 1;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = measure(display, argv[1], argv[2]);
        std::printf("%.1f ms to first frame, %ld KiB peak, %.0f ms CPU while idle for 2 s, exit "
                    "status %d\n",
                    run.startToFrameMs, run.peakKb, run.idleCpuMs, run.status);
        // Empties the buffer before the next fork; otherwise the child would inherit the pending
        // text and could write it a second time.
        std::fflush(stdout);
        // The program must also exit with 0 after Escape, or the run counts as failed despite its
        // frame.
        if (run.startToFrameMs < 0 || run.status != 0) {
            ++failures;
        }
    }
    XCloseDisplay(display);
    return failures == 0 ? 0 : 1;
}
