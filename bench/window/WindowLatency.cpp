// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Measures the window program from outside, as a user would see it, on an X
// server (run it under Xvfb: scripts/window-bench.sh):
//   window-latency VORB KEYS [STARTS]
// starts VORB in the current directory and times, over STARTS starts (11
// unless given), from
// the start to the first frame on the server (the window's pixels showing the
// title row); then sends KEYS tuning keys (Right and Left in turn) with XTest
// and times each from the key to the first changed pixel of the fx row; then
// holds a key at 30 repeats a second for 10 s and reads the CPU time the
// program used. Prints percentiles in milliseconds. With KEYS 0 it times the
// starts alone.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "window-latency: %s\n", message.c_str());
    std::exit(2);
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Window findByName(Display* display, Window parent, const char* name) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::string(title) == name) found = children[i];
            XFree(title);
        }
        if (!found) found = findByName(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

// The pixels of a band of the window, as they are on the server now.
std::vector<unsigned long> band(Display* display, Window window, int y, int height, int width) {
    std::vector<unsigned long> out;
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* image = XGetImage(display, window, 0, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(old);
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(width * height));
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out.push_back(XGetPixel(image, i, j));
    XDestroyImage(image);
    return out;
}

bool mapped(Display* display, Window window, int& width, int& height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
    width = a.width;
    height = a.height;
    return true;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void report(const char* what, const std::vector<double>& v) {
    std::printf("%-34s n=%-4zu median %.2f ms  p90 %.2f ms  p99 %.2f ms  max %.2f ms\n", what,
                v.size(), percentile(v, 50), percentile(v, 90), percentile(v, 99),
                percentile(v, 100));
}

pid_t start(const char* program) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Nanoseconds the process has run on a CPU.
long long cpuNanoseconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    in >> ns;
    return ns;
}

void pressKey(Display* display, KeyCode code) {
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: window-latency VORB KEYS [STARTS]\n");
        return 2;
    }
    const char* program = argv[1];
    const int keys = std::atoi(argv[2]);
    const int starts = argc == 4 ? std::atoi(argv[3]) : 11;
    if (keys < 0 || starts < 1) fail("KEYS must be 0 or more and STARTS 1 or more");
    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the display");
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) fail("no XTest");
    const Window root = DefaultRootWindow(display);

    // Start to first frame: the title row of the picture stops being black.
    std::vector<double> firstFrame;
    Window window = 0;
    pid_t pid = 0;
    int width = 0, height = 0;
    for (int run = 0; run < starts; ++run) {
        const auto t0 = Clock::now();
        pid = start(program);
        for (;;) {
            if (msSince(t0) > 5000) fail("no window within 5 s");
            window = findByName(display, root, "Vorb");
            if (window && mapped(display, window, width, height)) {
                const std::vector<unsigned long> top = band(display, window, 0, height / 30, width);
                if (std::any_of(top.begin(), top.end(), [](unsigned long p) { return (p & 0xFFFFFF) != 0; }))
                    break;
            }
        }
        firstFrame.push_back(msSince(t0));
        if (run < starts - 1) {
            stop(pid);
            while (findByName(display, root, "Vorb"))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    report("start to first frame", firstFrame);
    std::printf("%-34s %.2f ms\n", "  the first of them", firstFrame.front());
    if (keys == 0) {
        stop(pid);
        XCloseDisplay(display);
        return 0;
    }

    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode right = XKeysymToKeycode(display, XK_Right);
    const KeyCode left = XKeysymToKeycode(display, XK_Left);
    pressKey(display, XKeysymToKeycode(display, XK_space)); // results on the screen
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // Key to changed pixels: the fx row (row 19 of 30) shows the new fx.
    const int rowHeight = height / 30;
    const int fxRow = 18 * rowHeight;
    std::vector<double> latency;
    for (int i = 0; i < keys; ++i) {
        const std::vector<unsigned long> before = band(display, window, fxRow, rowHeight, width / 3);
        const auto t0 = Clock::now();
        pressKey(display, i % 2 == 0 ? right : left);
        while (band(display, window, fxRow, rowHeight, width / 3) == before)
            if (msSince(t0) > 2000) fail("a key changed nothing within 2 s");
        latency.push_back(msSince(t0));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    report("key to changed pixels", latency);

    // A key held at 30 repeats a second for 10 s.
    const long long cpu0 = cpuNanoseconds(pid);
    const auto t0 = Clock::now();
    for (int i = 0; i < 300; ++i) {
        pressKey(display, i % 2 == 0 ? right : left);
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(33333 * (i + 1)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double cpuMs = static_cast<double>(cpuNanoseconds(pid) - cpu0) / 1e6;
    const double wallMs = msSince(t0);
    std::printf("key held at 30 a second for %.1f s: %.1f ms of CPU, %.2f %% of a core\n",
                wallMs / 1000, cpuMs, 100.0 * cpuMs / wallMs);
    stop(pid);
    XCloseDisplay(display);
    return 0;
}
