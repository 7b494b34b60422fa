// Plays mouse and keyboard input into an X display, as a player would:
//
//   xplay DISPLAY click X Y        left click at a point
//   xplay DISPLAY rclick X Y       right click at a point
//   xplay DISPLAY move X Y         moves the pointer
//   xplay DISPLAY wheel X Y N      turns the mouse wheel at a point by N
//                                  notches, away from the player (zoom in)
//                                  for N > 0, towards for N < 0
//   xplay DISPLAY key KEY...       presses and releases a key; earlier names
//                                  are held while the last one is pressed
//                                  ("key Control_L s", "key F11", "key space")
//   xplay DISPLAY type TEXT        types the text, one key per character
//   xplay DISPLAY shot FILE        saves the whole screen as a PNG file
//   xplay DISPLAY differs FILE X Y W H [TOLERANCE]
//                                  prints the share (0 to 1) of the pixels of
//                                  the rectangle that differ on the screen
//                                  from a screenshot saved before, so a run
//                                  can wait for a panel to open or to close;
//                                  a pixel differs where a colour channel
//                                  differs by more than TOLERANCE (0 to 254,
//                                  24 when not given)
//   xplay DISPLAY varies FILE X Y W H [TOLERANCE]
//                                  prints the share of the pixels of the
//                                  rectangle in a screenshot saved before that
//                                  differ from its top left pixel: 0 where the
//                                  screenshot shows nothing there but an even
//                                  background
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

// True when the pointer stands at the point of the root window.
bool pointerAt(Display* display, int x, int y) {
    Window root = 0;
    Window child = 0;
    int rootX = -1;
    int rootY = -1;
    int windowX = 0;
    int windowY = 0;
    unsigned int mask = 0;
    return XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                         &mask) != False &&
           rootX == x && rootY == y;
}

int usage() {
    std::fprintf(stderr, "usage: xplay DISPLAY click|rclick|move X Y | wheel X Y N | key KEY... | type TEXT | shot FILE | "
                         "differs|varies FILE X Y W H [TOLERANCE]\n");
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

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// The pixels of a rectangle of the root window (all of it when width is 0),
// 8-bit RGB. The runs poll the screen several times a second beside the
// client they drive, so the common 24-bit visual is read straight from the
// image, and a comparison fetches only its rectangle.
bool grab(Display* display, Picture& picture, int left = 0, int top = 0, int width = 0, int height = 0) {
    const Window root = DefaultRootWindow(display);
    if (width == 0) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, root, &attributes);
        width = attributes.width;
        height = attributes.height;
    }
    XImage* image = XGetImage(display, root, left, top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "xplay: cannot read the screen\n");
        return false;
    }
    picture.width = image->width;
    picture.height = image->height;
    picture.rgb.resize(std::size_t(image->width) * std::size_t(image->height) * 3);
    unsigned char* out = picture.rgb.data();
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                        image->blue_mask == 0xff && image->byte_order == LSBFirst;
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(image->data) + std::size_t(y) * image->bytes_per_line;
        for (int x = 0; x < image->width; ++x) {
            if (direct) {
                // Blue, green, red, unused.
                *out++ = row[4 * x + 2];
                *out++ = row[4 * x + 1];
                *out++ = row[4 * x];
                continue;
            }
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
            *out++ = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
            *out++ = static_cast<unsigned char>(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

// The screen as an 8-bit RGB PNG file.
bool shoot(Display* display, const char* path) {
    Picture picture;
    if (!grab(display, picture)) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    // Quick to write and to read back: the runs take hundreds.
    image.flags = PNG_IMAGE_FLAG_FAST;
    const bool written = png_image_write_to_file(&image, path, 0, picture.rgb.data(), 0, nullptr) != 0;
    if (!written) {
        std::fprintf(stderr, "xplay: cannot write %s\n", path);
    }
    return written;
}

bool load(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) {
        std::fprintf(stderr, "xplay: cannot read %s\n", path);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "xplay: cannot read %s\n", path);
        png_image_free(&image);
        return false;
    }
    return true;
}

// The share of the rectangle's pixels where a colour channel differs by more
// than the tolerance; the default, a little, is above the software renderer's
// dithering. A larger one leaves out a shade that changes all over a widget,
// such as a pulsing marker's, and sees what is drawn on it.
constexpr int DEFAULT_TOLERANCE = 24;

// Where the pixel at (x, y) of the picture starts in its RGB bytes.
std::size_t pixelAt(const Picture& picture, int x, int y) {
    return (std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3;
}

// Whether a colour channel of the two RGB pixels differs by more than the tolerance.
bool pixelsDiffer(const unsigned char* a, const unsigned char* b, int tolerance) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (std::abs(int(a[channel]) - int(b[channel])) > tolerance) {
            return true;
        }
    }
    return false;
}

// Prints the share (0 to 1) that the counted pixels are of the rectangle's.
void printShare(long pixels, int width, int height) {
    std::printf("%.3f\n", double(pixels) / (double(width) * double(height)));
}

bool differs(Display* display, const char* path, int left, int top, int width, int height, int tolerance) {
    Picture before;
    Picture now;
    if (!load(path, before)) {
        return false;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    if (before.width != attributes.width || before.height != attributes.height || width <= 0 || height <= 0 ||
        left < 0 || top < 0 || left + width > before.width || top + height > before.height) {
        std::fprintf(stderr, "xplay: the rectangle or the screenshot does not fit the screen\n");
        return false;
    }
    if (!grab(display, now, left, top, width, height)) {
        return false;
    }
    long changed = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            changed += pixelsDiffer(&now.rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3],
                                    &before.rgb[pixelAt(before, left + x, top + y)], tolerance);
        }
    }
    printShare(changed, width, height);
    return true;
}

// The share of the rectangle's pixels in the screenshot where a colour channel
// differs from the rectangle's top left pixel by more than the tolerance.
bool varies(const char* path, int left, int top, int width, int height, int tolerance) {
    Picture picture;
    if (!load(path, picture)) {
        return false;
    }
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || left + width > picture.width ||
        top + height > picture.height) {
        std::fprintf(stderr, "xplay: the rectangle does not fit the screenshot\n");
        return false;
    }
    const unsigned char* first = &picture.rgb[pixelAt(picture, left, top)];
    long varied = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            varied += pixelsDiffer(&picture.rgb[pixelAt(picture, left + x, top + y)], first, tolerance);
        }
    }
    printShare(varied, width, height);
    return true;
}

// A tolerance given on the command line: a whole number from 0 to 254.
bool readTolerance(const char* text, int& tolerance) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 254) {
        std::fprintf(stderr, "xplay: the tolerance \"%s\" is no whole number from 0 to 254\n", text);
        return false;
    }
    tolerance = int(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string command = argv[2];
    if (command == "varies") {
        // Reads a file only: no display needed.
        int tolerance = DEFAULT_TOLERANCE;
        if ((argc != 8 && argc != 9) || (argc == 9 && !readTolerance(argv[8], tolerance))) {
            return usage();
        }
        return varies(argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]),
                      tolerance)
                   ? 0
                   : 1;
    }
    Display* display = XOpenDisplay(argv[1]);
    if (display == nullptr) {
        std::fprintf(stderr, "xplay: cannot open display %s\n", argv[1]);
        return 1;
    }
    int result = 0;
    if ((command == "click" || command == "rclick" || command == "move") && argc == 5) {
        const int x = std::atoi(argv[3]);
        const int y = std::atoi(argv[4]);
        const bool resting = pointerAt(display, x, y);
        XTestFakeMotionEvent(display, -1, x, y, 0);
        // A move ends once the server has taken it: what the pointer then
        // does to the program, the run waits for itself, frame by frame.
        XSync(display, False);
        if (command != "move") {
            // The program sees the pointer arrive before the press: a widget
            // is pressed only once it knows the pointer is over it. A pointer
            // that rests on the point already (the run moved it there and
            // waited for frames) has arrived.
            if (!resting) {
                pause(400);
            }
            // The program queues the press and the release in their order,
            // so a quick click is taken even when both arrive in one frame.
            const unsigned int button = command == "click" ? 1 : 3;
            XTestFakeButtonEvent(display, button, True, 0);
            XFlush(display);
            pause(40);
            XTestFakeButtonEvent(display, button, False, 0);
            XFlush(display);
        }
    } else if (command == "wheel" && argc == 6) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[3]), std::atoi(argv[4]), 0);
        XFlush(display);
        pause(400);
        const int notches = std::atoi(argv[5]);
        const unsigned int button = notches > 0 ? 4 : 5;
        for (int notch = 0; notch < std::abs(notches); ++notch) {
            XTestFakeButtonEvent(display, button, True, 0);
            XTestFakeButtonEvent(display, button, False, 0);
            XFlush(display);
            pause(60);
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
    } else if (command == "differs" && (argc == 8 || argc == 9)) {
        int tolerance = DEFAULT_TOLERANCE;
        if (argc == 9 && !readTolerance(argv[8], tolerance)) {
            result = usage();
        } else {
            result = differs(display, argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                             std::atoi(argv[7]), tolerance)
                         ? 0
                         : 1;
        }
    } else {
        result = usage();
    }
    XCloseDisplay(display);
    return result;
}
