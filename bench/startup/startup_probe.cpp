// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// startup-probe [--settle-ms N] PROGRAM [ARGS...]: starts PROGRAM on the current X display and
// prints one line "first_drawing_ms settled_ms rss_kb":
//   first_drawing_ms  exec to the first drawing into any new window (X Damage)
//   settled_ms        exec to the last drawing before N ms (default 500) without any
//   rss_kb            the resident memory, once settled, of the process that owns the drawn
//                     window (its _NET_WM_PID; else the one started: under Wine the two differ)
// then ends that process and the one started. Plain Xlib, so that it costs the measured programs
// nothing. The program's own output goes to /dev/null.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The process a window says it belongs to, or -1.
pid_t WindowPid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None) return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    int settleMs = 500, first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--settle-ms") == 0) {
        settleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: startup-probe [--settle-ms N] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup-probe: no X display with the DAMAGE extension\n");
        return 2;
    }
    // A window may be gone before it is watched, or be input-only (Wine makes such), which
    // DAMAGE refuses: neither is worth ending the measurement for.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[first], argv + first);
        _exit(127);
    }

    double firstDrawing = -1, lastDrawing = -1;
    Window drawn = None;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                // Watch each new top-level window from its creation, before anything is drawn.
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            } else if (event.type == damageEvent + XDamageNotify) {
                lastDrawing = MsSince(start);
                if (firstDrawing < 0) {
                    firstDrawing = lastDrawing;
                    drawn = reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable;
                }
            }
        }
        const double now = MsSince(start);
        if (firstDrawing >= 0 && now - lastDrawing >= settleMs) break;
        if (now > 30000) {
            std::fprintf(stderr, "startup-probe: nothing drawn within 30 s\n");
            kill(pid, SIGKILL);
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval timeout{0, 5000};
        select(fd + 1, &fds, nullptr, nullptr, &timeout);
    }
    const pid_t owner = WindowPid(display, drawn);
    std::printf("%.1f %.1f %ld\n", firstDrawing, lastDrawing, ResidentKb(owner > 0 ? owner : pid));
    if (owner > 0 && owner != pid) kill(owner, SIGTERM);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
