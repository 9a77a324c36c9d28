// stall_probe PID SECONDS [SETTLE]
//
// Measures how long the window thread of the program PID keeps the desktop waiting, from
// outside. Once the program's first top-level window is mapped (and SETTLE seconds more have
// passed), it prints "ready WINDOW" and, for SECONDS, sends that window a _NET_WM_PING every
// 20 ms, which Qt answers on its GUI thread by sending the message back to the root window.
// The wait of a ping is the time to its answer, or to the end of the run when none came. Prints
// the longest wait, the median, and the numbers of pings sent and answered.
//
// No window manager may run on the display: the answers go to the root window, where this
// program listens for them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

long pidOf(Display *display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long *>(data);
    if (data)
        XFree(data);
    return pid;
}

bool isViewable(Display *display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable && !attributes.override_redirect;
}

// The first viewable top-level window of pid, or None.
Window findWindow(Display *display, Window root, long pid, Atom pidAtom)
{
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return None;
    for (unsigned int i = 0; i < count && found == None; ++i)
        if (pidOf(display, children[i], pidAtom) == pid && isViewable(display, children[i]))
            found = children[i];
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: stall_probe PID SECONDS [SETTLE]\n");
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const double seconds = std::strtod(argv[2], nullptr);
    const double settle = argc == 4 ? std::strtod(argv[3], nullptr) : 0;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "stall_probe: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // Qt sends its answers to the root window for clients that watch its structure.
    XSelectInput(display, root, StructureNotifyMask);
    XSync(display, False);

    // The program may still be starting: its window is waited for, up to 20 s.
    Window target = None;
    const Clock::time_point waitUntil = Clock::now() + std::chrono::seconds(20);
    while ((target = findWindow(display, root, pid, pidAtom)) == None) {
        if (Clock::now() > waitUntil || kill(pid_t(pid), 0) != 0) {
            std::fprintf(stderr, "stall_probe: no window of process %ld\n", pid);
            return 1;
        }
        poll(nullptr, 0, 10);
    }
    poll(nullptr, 0, int(settle * 1000));
    std::printf("ready 0x%lx\n", target);
    std::fflush(stdout);

    std::map<long, Clock::time_point> outstanding;
    std::vector<double> waits;
    long sent = 0;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(seconds));
    Clock::time_point nextPing = start;
    const int fd = ConnectionNumber(display);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= end)
            break;
        if (now >= nextPing) {
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = target;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(ping);
            event.xclient.data.l[1] = ++sent; // the "time stamp" comes back as it went
            event.xclient.data.l[2] = long(target);
            outstanding[sent] = Clock::now();
            XSendEvent(display, target, False, NoEventMask, &event);
            XFlush(display);
            nextPing += std::chrono::milliseconds(20);
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                Atom(event.xclient.data.l[0]) != ping)
                continue;
            const auto found = outstanding.find(event.xclient.data.l[1]);
            if (found == outstanding.end())
                continue;
            waits.push_back(millisecondsBetween(found->second, Clock::now()));
            outstanding.erase(found);
        }
        const double untilPing = millisecondsBetween(Clock::now(), std::min(nextPing, end));
        pollfd wake = {fd, POLLIN, 0};
        poll(&wake, 1, std::max(0, int(untilPing)));
    }
    const Clock::time_point stop = Clock::now();
    const long answered = long(waits.size());
    for (const auto &unanswered : outstanding)
        waits.push_back(millisecondsBetween(unanswered.second, stop));
    std::sort(waits.begin(), waits.end());
    const double longest = waits.empty() ? 0 : waits.back();
    const double median = waits.empty() ? 0 : waits[waits.size() / 2];
    std::printf("longest %.1f ms  median %.1f ms  pings %ld  answered %ld\n", longest, median,
                sent, answered);
    XCloseDisplay(display);
    return 0;
}
