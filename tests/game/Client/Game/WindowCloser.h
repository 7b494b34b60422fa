/*
 * Opens one display connection per object and keeps it until destruction; close() walks the window
 * tree from the root with collect(), then sends its message to the windows gathered. The
 * connection doubles as the readiness flag: it is set only after the library and the functions
 * have been found, so a non-null display means the function pointers can be called.
 */
#pragma once

// Asks the window of a process to close, as the window system's close button
// does: a WM_DELETE_WINDOW message to every window whose _NET_WM_PID is the
// process. The window system's client library is opened at run time, so the
// tests need no link to it; without a display nothing is found.

#include <dlfcn.h>
#include <sys/types.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace clienttesting {

class WindowCloser {
public:
    WindowCloser() {
        library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return;
        }
        // The cast takes its signature from the member's declaration, so the two cannot drift
        // apart.
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(library, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(library, "XCloseDisplay"));
        queryTree = reinterpret_cast<decltype(queryTree)>(dlsym(library, "XQueryTree"));
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(library, "XInternAtom"));
        getProperty = reinterpret_cast<decltype(getProperty)>(dlsym(library, "XGetWindowProperty"));
        sendEvent = reinterpret_cast<decltype(sendEvent)>(dlsym(library, "XSendEvent"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(library, "XFlush"));
        release = reinterpret_cast<decltype(release)>(dlsym(library, "XFree"));
        if (openDisplay == nullptr || closeDisplay == nullptr || queryTree == nullptr || internAtom == nullptr ||
            getProperty == nullptr || sendEvent == nullptr || flush == nullptr || release == nullptr) {
            return;
        }
        // A null name makes Xlib use the DISPLAY environment variable; the result stays null if no
        // server answers.
        display = openDisplay(nullptr);
    }
    // The connection goes first, since closeDisplay points into the library that dlclose may
    // unload.
    ~WindowCloser() {
        if (display != nullptr) {
            closeDisplay(display);
        }
        if (library != nullptr) {
            dlclose(library);
        }
    }
    // A copy would close the same connection and library handle a second time.
    WindowCloser(const WindowCloser&) = delete;
    WindowCloser& operator=(const WindowCloser&) = delete;

    // True when a window of the process was found and asked to close.
    bool close(pid_t process) {
        if (display == nullptr) {
            return false;
        }
        // False lets the server create an atom that does not exist yet, so a missing name just
        // matches no window.
        const Atom pidAtom = internAtom(display, "_NET_WM_PID", False);
        const Atom protocols = internAtom(display, "WM_PROTOCOLS", False);
        const Atom deleteWindow = internAtom(display, "WM_DELETE_WINDOW", False);
        std::vector<Window> found;
        collect(DefaultRootWindow(display), pidAtom, process, found, 0);
        for (Window window : found) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            // Format 32 means the payload is read from data.l, the array filled below.
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteWindow);
            event.xclient.data.l[1] = CurrentTime;
            sendEvent(display, window, False, NoEventMask, &event);
        }
        // XSendEvent only queues the request; without the flush it could sit in the buffer while
        // the caller waits for the process to end.
        flush(display);
        // True says that a window matched, not that it has closed already.
        return !found.empty();
    }

private:
    void collect(Window window, Atom pidAtom, pid_t process, std::vector<Window>& found, int depth) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (getProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr) {
            // Xlib hands format 32 items back as longs, even where a long has 64 bits, hence the
            // cast to unsigned long before narrowing to pid_t.
            if (type == XA_CARDINAL && format == 32 && count == 1 &&
                static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == process) {
                found.push_back(window);
            }
            // Freed whether or not the value matched, as Xlib allocated it.
            release(data);
        }
        // Checked after the window itself: with the root at depth 0, windows at depth 4 are still
        // compared but their children are not visited.
        if (depth > 3) {
            return;
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (queryTree(display, window, &root, &parent, &children, &childCount) == 0) {
            return;
        }
        for (unsigned int i = 0; i < childCount; ++i) {
            collect(children[i], pidAtom, process, found, depth + 1);
        }
        // A window without children yields a null list, which must not be passed to XFree.
        if (children != nullptr) {
            release(children);
        }
    }

    void* library = nullptr;
    Display* display = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Status (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                       unsigned char**) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*release)(void*) = nullptr;
};

} // namespace clienttesting
