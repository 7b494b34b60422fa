// Plays mouse and keyboard input into an X display, as a player would:
//
//   xplay DISPLAY click X Y        left click at a point
//   xplay DISPLAY rclick X Y       right click at a point
//   xplay DISPLAY move X Y         moves the pointer
//   xplay DISPLAY key KEY...       presses and releases a key; earlier names
//                                  are held while the last one is pressed
//                                  ("key Control_L s", "key F11", "key space")
//   xplay DISPLAY type TEXT        types the text, one key per character
//   xplay DISPLAY shot FILE        saves the whole screen as a PNG file
//
// Key names are X key symbol names. Used by the scripted runs of the client
// under Xvfb.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int usage() {
    std::fprintf(stderr, "usage: xplay DISPLAY click|rclick|move X Y | key KEY... | type TEXT | shot FILE\n");
    return 2;
}

bool keycode(Display* display, const std::string& name, unsigned int& code) {
    const KeySym symbol = XStringToKeysym(name.c_str());
    if (symbol == NoSymbol) {
        std::fprintf(stderr, "xplay: no key named \"%s\"\n", name.c_str());
        return false;
    }
    code = XKeysymToKeycode(display, symbol);
    if (code == 0) {
        std::fprintf(stderr, "xplay: the display has no key for \"%s\"\n", name.c_str());
        return false;
    }
    return true;
}

void press(Display* display, const std::vector<unsigned int>& codes) {
    for (unsigned int code : codes) {
        XTestFakeKeyEvent(display, code, True, 0);
        XFlush(display);
        pause(40);
    }
    pause(80);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        XTestFakeKeyEvent(display, *code, False, 0);
        XFlush(display);
        pause(40);
    }
}

// The root window's pixels as an 8-bit RGB PNG file.
bool shoot(Display* display, const char* path) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "xplay: cannot read the screen\n");
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (file != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<unsigned char> row(std::size_t(image->width) * 3);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                row[std::size_t(x) * 3] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
                row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
                row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(pixel & image->blue_mask);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (file != nullptr) {
        written = std::fclose(file) == 0 && written;
    }
    XDestroyImage(image);
    if (!written) {
        std::fprintf(stderr, "xplay: cannot write %s\n", path);
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[2];
    Display* display = XOpenDisplay(argv[1]);
    if (display == nullptr) {
        std::fprintf(stderr, "xplay: cannot open display %s\n", argv[1]);
        return 1;
    }
    int result = 0;
    if ((command == "click" || command == "rclick" || command == "move") && argc == 5) {
        // The program sees the pointer arrive before the press: a widget is
        // pressed only once it knows the pointer is over it.
        XTestFakeMotionEvent(display, -1, std::atoi(argv[3]), std::atoi(argv[4]), 0);
        XFlush(display);
        pause(400);
        if (command != "move") {
            const unsigned int button = command == "click" ? 1 : 3;
            XTestFakeButtonEvent(display, button, True, 0);
            XFlush(display);
            pause(200);
            XTestFakeButtonEvent(display, button, False, 0);
            XFlush(display);
        }
    } else if (command == "key" && argc >= 4) {
        std::vector<unsigned int> codes;
        for (int i = 3; i < argc; ++i) {
            unsigned int code = 0;
            if (!keycode(display, argv[i], code)) {
                result = 1;
                break;
            }
            codes.push_back(code);
        }
        if (result == 0) {
            press(display, codes);
        }
    } else if (command == "type" && argc == 4) {
        unsigned int shift = 0;
        keycode(display, "Shift_L", shift);
        for (const char* c = argv[3]; *c != '\0' && result == 0; ++c) {
            // Printable ASCII characters are their own key symbols.
            const KeySym symbol = KeySym(static_cast<unsigned char>(*c));
            const unsigned int code = XKeysymToKeycode(display, symbol);
            if (code == 0) {
                std::fprintf(stderr, "xplay: cannot type '%c'\n", *c);
                result = 1;
                break;
            }
            const bool upper = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
            if (upper && shift != 0) {
                press(display, {shift, code});
            } else {
                press(display, {code});
            }
        }
    } else if (command == "shot" && argc == 4) {
        result = shoot(display, argv[3]) ? 0 : 1;
    } else {
        result = usage();
    }
    XCloseDisplay(display);
    return result;
}
