// A click through the display's own window, as a player's pointer gives it:
// the pointer arrives over a button and presses and releases it within one
// frame of a slow client. The button under the pointer is activated. The
// suite has a virtual X server of its own (see tests/CMakeLists.txt).

#include <chrono>
#include <functional>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/GUI/Button.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "engine/Video/Display.h"
#include "engine/Video/Video.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/WidgetTesting.h"

// The few calls of Xlib and its XTest extension the case makes, declared here:
// Xlib's own headers define macros (None, True, Status, ...) that would rename
// words of the other files compiled in this file's batch.
struct _XDisplay;
namespace xlib {
extern "C" {
_XDisplay* XOpenDisplay(const char* name);
int XCloseDisplay(_XDisplay* display);
int XSync(_XDisplay* display, int discard);
int XTestQueryExtension(_XDisplay* display, int* event, int* error, int* major, int* minor);
int XTestFakeMotionEvent(_XDisplay* display, int screen, int x, int y, unsigned long delay);
int XTestFakeButtonEvent(_XDisplay* display, unsigned int button, int press, unsigned long delay);
int XRaiseWindow(_XDisplay* display, unsigned long window);
}
} // namespace xlib

// The X window of the display's GLFW window.
extern "C" unsigned long glfwGetX11Window(GLFWwindow* window);

namespace {

using orvek::gui::MessageType;
using widgettesting::v;

class QuickClickTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        x = xlib::XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr) << "no X display";
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(xlib::XTestQueryExtension(x, &event, &error, &major, &minor)) << "no XTest extension";
        auto ownedButton = root().getFactory().createButton(orvek::video::Text("Go"));
        button = ownedButton.get();
        button->setPosition(v(200.0f, 150.0f));
        root().addChild(std::move(ownedButton));
        button->addReceiver(&recorder);
    }

    void TearDown() override {
        if (x != nullptr) {
            xlib::XCloseDisplay(x);
        }
        WidgetTest::TearDown();
    }

    // Runs the root's frames, each polling the window's events, until the
    // condition holds; false after 30 seconds.
    bool framesUntil(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            now += 16;
            gui->runFrame();
        }
        return true;
    }

    const orvek::core::Vector& pointer() const { return input->getMouse()->getPosition(); }

    // Moves the real pointer to the root window's point.
    void warp(int rootX, int rootY) {
        xlib::XTestFakeMotionEvent(x, -1, rootX, rootY, 0);
        xlib::XSync(x, 0);
    }

    _XDisplay* x = nullptr;
    orvek::gui::Button* button = nullptr;
    widgettesting::Recorder recorder;
};

TEST_F(QuickClickTest, APressAndReleaseInTheFrameThePointerArrivesActivateTheButtonUnderIt) {
    // Where the window stands on the screen: the pointer at a known point of
    // the screen, read back in the window's coordinates.
    warp(20, 20);
    ASSERT_TRUE(framesUntil([&] { return pointer().getX() != 0.0f || pointer().getY() != 0.0f; }))
        << "the window never saw the pointer";
    const int left = 20 - static_cast<int>(pointer().getX());
    const int top = 20 - static_cast<int>(pointer().getY());
    ASSERT_FALSE(button->isUnderCursor());

    // Arrival, press and release between two frames: one poll takes them all.
    // The window is raised first, over any other on the screen.
    const orvek::core::Vector target = button->getAbsolutePosition() + button->getDimension() * 0.5f;
    const int targetX = static_cast<int>(target.getX());
    const int targetY = static_cast<int>(target.getY());
    xlib::XRaiseWindow(x, glfwGetX11Window(video->getDisplay()->getWindow()));
    xlib::XTestFakeMotionEvent(x, -1, left + targetX, top + targetY, 0);
    xlib::XTestFakeButtonEvent(x, 1, 1, 0);
    xlib::XTestFakeButtonEvent(x, 1, 0, 0);
    xlib::XSync(x, 0);
    ASSERT_TRUE(framesUntil([&] {
        return static_cast<int>(pointer().getX()) == targetX && static_cast<int>(pointer().getY()) == targetY;
    })) << "the window never saw the pointer arrive";
    ASSERT_TRUE(framesUntil([&] { return recorder.count(MessageType::RELEASED) > 0; }))
        << "the release never reached the button";
    EXPECT_EQ(recorder.count(MessageType::ACTIVATED), 1u);
}

TEST_F(QuickClickTest, AQuickClickAtTheCentreOfAFullScreenWindowActivatesTheButtonThere) {
    // A full-screen window as large as the screen, so that its point is the
    // screen's; the button over its centre.
    const GLFWvidmode* screen = glfwGetVideoMode(glfwGetPrimaryMonitor());
    ASSERT_NE(screen, nullptr);
    orvek::video::Display& display = *video->getDisplay();
    display.setMode(orvek::video::Display::FULL_SCREEN,
                    orvek::video::Display::Resolution(static_cast<float>(screen->width),
                                                      static_cast<float>(screen->height)));
    gui->setDimension(v(static_cast<float>(screen->width), static_cast<float>(screen->height)));
    const int centreX = screen->width / 2;
    const int centreY = screen->height / 2;
    button->setPosition(v(static_cast<float>(centreX), static_cast<float>(centreY)) - button->getDimension() * 0.5f);

    // The pointer comes to rest away from the button, and is seen there.
    warp(10, 10);
    ASSERT_TRUE(framesUntil([&] { return static_cast<int>(pointer().getX()) == 10; }))
        << "the window never saw the pointer";
    ASSERT_FALSE(button->isUnderCursor());

    // Arrival at the centre, press, release and the move away, all between
    // two frames.
    xlib::XRaiseWindow(x, glfwGetX11Window(display.getWindow()));
    xlib::XTestFakeMotionEvent(x, -1, centreX, centreY, 0);
    xlib::XTestFakeButtonEvent(x, 1, 1, 0);
    xlib::XTestFakeButtonEvent(x, 1, 0, 0);
    xlib::XTestFakeMotionEvent(x, -1, 10, 10, 0);
    xlib::XSync(x, 0);
    ASSERT_TRUE(framesUntil([&] { return recorder.count(MessageType::RELEASED) > 0; }))
        << "the release never reached the button: the press came elsewhere";
    EXPECT_EQ(recorder.count(MessageType::ACTIVATED), 1u);
}

} // namespace
