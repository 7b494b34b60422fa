// Clicks the left mouse button at a point of an X display, as a player would:
//
//   xclick DISPLAY X Y
//
// Used by the scripted runs of the client under Xvfb. The XTest extension's
// library ships without its header on the build machines, so its two calls
// are declared here.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern "C" {
int XTestFakeMotionEvent(Display* display, int screen, int x, int y, unsigned long delay);
int XTestFakeButtonEvent(Display* display, unsigned int button, Bool press, unsigned long delay);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: xclick DISPLAY X Y\n");
        return 2;
    }
    Display* display = XOpenDisplay(argv[1]);
    if (display == nullptr) {
        std::fprintf(stderr, "xclick: cannot open display %s\n", argv[1]);
        return 1;
    }
    XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), 0);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(display, 1, True, 0);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
