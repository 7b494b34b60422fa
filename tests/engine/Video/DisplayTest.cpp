#include "engine/Video/Display.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Message.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/FBO.h"
#include "engine/Video/PNG.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using orvek::core::Vector;
using orvek::input::EventType;
using orvek::video::Display;
using orvek::video::Texture;
using videotesting::textureLevelParameter;

// Counts the display's messages and keeps the saved screenshots' paths.
class DisplayListener : public orvek::core::Messenger {
public:
    void onMessage(const orvek::core::Message& message) override {
        types.push_back(message.getType());
        if (message.getType() == Display::SCREENSHOT_SAVED) {
            paths.push_back(*static_cast<const std::string*>(message.getData()));
        }
    }
    int count(unsigned int type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
    std::vector<unsigned int> types;
    std::vector<std::string> paths;
};

// A video module whose display opens its own windows.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
        display().addReceiver(&listener);
        video->getShaderManager()->setFromFile("MinimalTextured",
                                               videotesting::dataDirectory() + "Video/Shaders/MinimalTextured.xml");
    }
    void TearDown() override {
        video.reset();
        input.reset();
    }

    Display& display() { return *video->getDisplay(); }
    orvek::input::EventManager& events() { return *input->getEventManager(); }

    void open(const Display::Resolution& resolution) {
        display().setMode(Display::WINDOWED, resolution);
        videotesting::keepGraphicsDriverLoaded();
    }

    std::vector<orvek::input::Event> takeAll() {
        std::vector<orvek::input::Event> taken;
        while (events().hasNext(*input->getKeyboard())) {
            taken.push_back(events().get());
        }
        return taken;
    }

    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    DisplayListener listener;
};

TEST_F(DisplayTest, BeforeTheFirstWindowAndTheFullScreenModes) {
    EXPECT_EQ(display().getResolution(), Display::Resolution(1280.0f, 720.0f));
    EXPECT_EQ(display().getVirtualDimension(), Vector(0.0f, 0.0f, 0.0f, 1.0f));
    for (auto call : {+[](Display& d) { d.getTexture(); }, +[](Display& d) { d.getDepthTexture(); },
                      +[](Display& d) { d.getFBO(); }, +[](Display& d) { d.clearBuffers(); }}) {
        try {
            call(display());
            ADD_FAILURE() << "no frame before the first window";
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find("No display mode set."), std::string::npos);
        }
    }
    display().swapBuffers();
    EXPECT_EQ(display().getClipboardText(), "");
    display().setCaption("Before");
    EXPECT_EQ(display().getCaption(), "Before");

    struct Case {
        unsigned int mode;
        bool fullScreen;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{7, false}}) {
        display().setMode(c.mode, Display::Resolution(640.0f, 480.0f));
        videotesting::keepGraphicsDriverLoaded();
        EXPECT_EQ(display().isFullScreen(), c.fullScreen) << c.mode;
    }
}

TEST_F(DisplayTest, ZeroMeansTheDesktopAndTheFrameFollowsTheWindow) {
    const Display::Resolution desktop = display().getDesktopResolution();
    open(Display::Resolution("0x0"));
    ASSERT_NE(display().getWindow(), nullptr);
    EXPECT_EQ(display().getResolution(), desktop);
    int width = 0;
    int height = 0;
    glfwGetWindowSize(display().getWindow(), &width, &height);
    EXPECT_EQ(width, static_cast<int>(desktop.getX()));
    EXPECT_EQ(height, static_cast<int>(desktop.getY()));
    EXPECT_EQ(glfwGetWindowAttrib(display().getWindow(), GLFW_DECORATED), GLFW_TRUE);
    EXPECT_EQ(display().getVirtualDimension(), Vector(desktop));
    EXPECT_EQ(listener.count(Display::RESOLUTION_CHANGED), 1);

    // The offscreen frame exists at the window's size and belongs to the managers.
    EXPECT_EQ(&display().getTexture(), &video->getTextureManager()->get("Display"));
    EXPECT_EQ(textureLevelParameter(display().getTexture().getID(), 0, GL_TEXTURE_WIDTH), width);
    EXPECT_EQ(textureLevelParameter(display().getDepthTexture().getID(), 0, GL_TEXTURE_HEIGHT), height);
    EXPECT_NE(video->getShaderManager()->get("MinimalTextured").getID(), 0u) << "resources are built";
    display().getFBO().bind();
    EXPECT_TRUE(display().getFBO().isComplete());
}

TEST_F(DisplayTest, MinimumResolution) {
    display().setMinResolution(Display::Resolution(1024.0f, 720.0f));
    const Display::Resolution desktop = display().getDesktopResolution();
    std::set<Display::Resolution> expected{Display::Resolution(1024.0f, 720.0f), desktop};
    EXPECT_EQ(display().getAvailableResolutions(), expected);
    display().addAvailableResolution(Display::Resolution(1100.0f, 900.0f));
    display().addAvailableResolution(Display::Resolution(800.0f, 900.0f));
    display().addAvailableResolution(Display::Resolution(1100.0f, 700.0f));
    display().addAvailableResolution(Display::Resolution(1100.0f, 900.0f));
    expected.insert(Display::Resolution(1100.0f, 900.0f));
    EXPECT_EQ(display().getAvailableResolutions(), expected);

    open(Display::Resolution(1024.0f, 720.0f));
    display().setMinResolution(Display::Resolution(1280.0f, 720.0f));
    try {
        display().setMode(Display::WINDOWED, Display::Resolution(1024.0f, 768.0f));
        ADD_FAILURE() << "below the minimum";
    } catch (const orvek::core::Exception& error) {
        EXPECT_NE(std::string(error.what())
                      .find("Minimum resolution requirements (1280x720) have not been met by given resolution "
                            "(1024x768)."),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(display().getResolution(), Display::Resolution(1024.0f, 720.0f)) << "the window is untouched";
}

TEST_F(DisplayTest, ResizeAndModeSwitch) {
    open(Display::Resolution(640.0f, 480.0f));
    const GLuint program = video->getShaderManager()->get("MinimalTextured").getID();
    listener.types.clear();

    // The same mode with another size: resized in place, frame rebuilt, one message.
    display().setMode(Display::WINDOWED, Display::Resolution(800.0f, 600.0f));
    EXPECT_EQ(listener.count(Display::RESOLUTION_CHANGED), 1);
    EXPECT_EQ(display().getResolution(), Display::Resolution(800.0f, 600.0f));
    EXPECT_EQ(display().getVirtualDimension(), Vector(800.0f, 600.0f, 0.0f, 1.0f));
    EXPECT_EQ(textureLevelParameter(display().getTexture().getID(), 0, GL_TEXTURE_WIDTH), 800);
    EXPECT_EQ(textureLevelParameter(display().getDepthTexture().getID(), 0, GL_TEXTURE_HEIGHT), 600);
    EXPECT_EQ(video->getShaderManager()->get("MinimalTextured").getID(), program) << "nothing released";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    display().getFBO().bind();
    EXPECT_TRUE(display().getFBO().isComplete());
    video->getRenderer()->setFBO(nullptr);

    // Size notifications of the current size or a minimised window do nothing.
    Display::windowSizeCallback(display().getWindow(), 800, 600);
    Display::windowSizeCallback(display().getWindow(), 0, 600);
    EXPECT_EQ(listener.count(Display::RESOLUTION_CHANGED), 1);
    Display::windowSizeCallback(display().getWindow(), 700, 500);
    EXPECT_EQ(listener.count(Display::RESOLUTION_CHANGED), 2);
    EXPECT_EQ(textureLevelParameter(display().getTexture().getID(), 0, GL_TEXTURE_WIDTH), 700);

    // Another mode: a new window and context, every resource released and built
    // again, held keys forgotten.
    input->getKeyboard()->setKeyActive(GLFW_KEY_A);
    // The old window is marked with an input mode the display never sets; a
    // new window starts without it (its address may well be the old one's).
    glfwSetInputMode(display().getWindow(), GLFW_STICKY_KEYS, GLFW_TRUE);
    display().setMode(Display::BORDERLESS, Display::Resolution(640.0f, 400.0f));
    videotesting::keepGraphicsDriverLoaded();
    EXPECT_EQ(glfwGetInputMode(display().getWindow(), GLFW_STICKY_KEYS), GLFW_FALSE) << "a new window";
    EXPECT_EQ(glfwGetWindowAttrib(display().getWindow(), GLFW_DECORATED), GLFW_FALSE);
    EXPECT_EQ(input->getKeyboard()->getActiveKeyCount(), 0u);
    EXPECT_TRUE(glIsProgram(video->getShaderManager()->get("MinimalTextured").getID()));
    EXPECT_EQ(textureLevelParameter(display().getTexture().getID(), 0, GL_TEXTURE_WIDTH), 640);
    EXPECT_EQ(video->getRenderer()->getShader(), nullptr);
    EXPECT_EQ(listener.count(Display::RESOLUTION_CHANGED), 3);
    display().getFBO().bind();
    EXPECT_TRUE(display().getFBO().isComplete());
    video->getRenderer()->setFBO(nullptr);
}

TEST_F(DisplayTest, CallbacksQueueTheirEventsInOrderThenOneMouseMove) {
    open(Display::Resolution(320.0f, 240.0f));
    GLFWwindow* window = display().getWindow();
    // The X server moves the pointer into a window only once it is viewable,
    // which on a busy machine can be a while after it was shown, and not at all
    // while another program on the display confines it: try for a while. The
    // mouse move must carry wherever the pointer is. Reading the position
    // handles no events, so nothing is queued.
    double pointerX = 0.0;
    double pointerY = 0.0;
    testsupport::waitUntil(
        [&] {
            glfwSetCursorPos(window, 99.75, 20.25);
            glfwGetCursorPos(window, &pointerX, &pointerY);
            return static_cast<int>(pointerX) == 99 && static_cast<int>(pointerY) == 20;
        },
        std::chrono::seconds(3));
    // The window system reports no motion for a move the program made itself:
    // the test reports it as a motion event would.
    display().pollEvents();
    takeAll();
    Display::cursorPositionCallback(window, pointerX, pointerY);
    Display::keyCallback(window, GLFW_KEY_P, 0, GLFW_PRESS, 0);
    Display::charCallback(window, 'p');
    Display::keyCallback(window, GLFW_KEY_P, 0, GLFW_REPEAT, 0);
    Display::keyCallback(window, -1, 0, GLFW_PRESS, 0);
    Display::keyCallback(window, 349, 0, GLFW_PRESS, 0);
    Display::keyCallback(window, 348, 0, GLFW_PRESS, 0);
    Display::keyCallback(window, GLFW_KEY_P, 0, GLFW_RELEASE, 0);
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    Display::scrollCallback(window, 0.0, -1.0);
    Display::windowCloseCallback(window);
    display().pollEvents();

    const std::vector<orvek::input::Event> taken = takeAll();
    std::vector<int> types;
    for (const auto& event : taken) {
        types.push_back(event.getType());
    }
    // A press comes behind a mouse move to where the pointer is when that is
    // not where the last move put it, so that a press and release within one
    // frame act where the pointer arrived; the frame ends with one move.
    std::vector<int> withoutMoves;
    for (std::size_t i = 0; i + 1 < types.size(); ++i) {
        if (types[i] != EventType::MOUSE_MOVE) {
            withoutMoves.push_back(types[i]);
        }
    }
    EXPECT_EQ(withoutMoves, (std::vector<int>{EventType::KEY_PRESS, EventType::CHARACTER, EventType::KEY_REPEAT,
                                              EventType::KEY_PRESS, EventType::KEY_RELEASE,
                                              EventType::MOUSE_BUTTON_PRESS, EventType::MOUSE_BUTTON_RELEASE,
                                              EventType::MOUSE_WHEEL_SCROLL, EventType::QUIT}));
    ASSERT_GE(taken.size(), 10u);
    ASSERT_LE(taken.size(), 11u);
    // At most the one move ahead of the press, none between press and release.
    const std::size_t press = taken.size() - 5;
    EXPECT_EQ(types[press], EventType::MOUSE_BUTTON_PRESS);
    EXPECT_EQ(types[press + 1], EventType::MOUSE_BUTTON_RELEASE);
    EXPECT_EQ(types.back(), EventType::MOUSE_MOVE);
    EXPECT_EQ(taken[1].getKeyboardCharacter(), static_cast<unsigned int>('p'));
    EXPECT_EQ(taken[3].getKeyboardKey(), 348);
    EXPECT_EQ(taken[press].getMouseButton(), GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(taken[press + 2].getMouseWheelScrollDistance(), Vector(0.0f, -1.0f, 0.0f, 1.0f));
    glfwGetCursorPos(window, &pointerX, &pointerY);
    EXPECT_EQ(taken.back().getMousePositionX(), static_cast<int>(pointerX));
    EXPECT_EQ(taken.back().getMousePositionY(), static_cast<int>(pointerY));
    // Key 348 stays held; P was pressed and released.
    EXPECT_TRUE(input->getKeyboard()->isKeyActive(348));
    EXPECT_FALSE(input->getKeyboard()->isKeyActive(GLFW_KEY_P));
    EXPECT_FALSE(events().isQuit()) << "only while the quit event is current";

    // A poll without input still gives exactly one mouse move.
    display().pollEvents();
    display().pollEvents();
    EXPECT_EQ(takeAll().size(), 2u);
}

TEST_F(DisplayTest, NoMoveThePointerDidNotMakeComesBetweenAPressAndItsRelease) {
    open(Display::Resolution(320.0f, 240.0f));
    GLFWwindow* window = display().getWindow();
    display().pollEvents();
    takeAll();
    // The pointer put there for real (read back, as the first case waits for
    // the window to be viewable), without the motion event that tells it.
    const auto place = [window](double x, double y) {
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                double readX = 0.0;
                double readY = 0.0;
                glfwSetCursorPos(window, x, y);
                glfwGetCursorPos(window, &readX, &readY);
                return static_cast<int>(readX) == static_cast<int>(x) && static_cast<int>(readY) == static_cast<int>(y);
            },
            std::chrono::seconds(3)));
    };
    // The pointer moved and its motion event taken. The window system's own
    // events of earlier moves are taken and dropped first: the window library
    // passes on the motion of a move it did not make last.
    const auto arrive = [&place, this, window](double x, double y) {
        place(x, y);
        display().pollEvents();
        takeAll();
        Display::cursorPositionCallback(window, x, y);
    };
    const auto seen = [this] {
        std::vector<std::string> result;
        for (const auto& event : takeAll()) {
            if (event.getType() == EventType::MOUSE_MOVE) {
                result.push_back("move " + std::to_string(event.getMousePositionX()) + "," +
                                 std::to_string(event.getMousePositionY()));
            } else if (event.getType() == EventType::MOUSE_BUTTON_PRESS) {
                result.emplace_back("press");
            } else if (event.getType() == EventType::MOUSE_BUTTON_RELEASE) {
                result.emplace_back("release");
            }
        }
        return result;
    };
    using Seen = std::vector<std::string>;

    arrive(40.5, 30.25);
    display().pollEvents();
    EXPECT_EQ(seen(), (Seen{"move 40,30"}));

    // A click whose release, and the move away behind it, wait for the next
    // frame while the pointer already stands elsewhere: the first frame ends
    // where the press was, and the release comes before the move away.
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    place(200.0, 10.0);
    display().pollEvents();
    EXPECT_EQ(seen(), (Seen{"press", "move 40,30"}));
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    Display::cursorPositionCallback(window, 200.0, 10.0);
    display().pollEvents();
    EXPECT_EQ(seen(), (Seen{"release", "move 200,10"}));

    // A drag: the button held, the frame ends where the events put the
    // pointer; let go, where it is.
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    Display::cursorPositionCallback(window, 25.0, 16.0);
    display().pollEvents();
    EXPECT_EQ(seen(), (Seen{"press", "move 25,16"}));
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    display().pollEvents();
    EXPECT_EQ(seen(), (Seen{"release", "move 200,10"}));

    // A quick click taken whole in one frame, its move away too, while the
    // pointer stood elsewhere already when the press was taken: the press and
    // the release come where the events put the pointer, the move away after.
    arrive(40.5, 30.25);
    display().pollEvents();
    takeAll();
    place(200.0, 10.0);
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    Display::cursorPositionCallback(window, 200.0, 10.0);
    display().pollEvents();
    EXPECT_EQ(seen(), (Seen{"press", "release", "move 200,10"}));

    // A drag let go in the frame it moved in: the release comes where the
    // events put the pointer, not before the move there.
    arrive(40.5, 30.25);
    display().pollEvents();
    takeAll();
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    display().pollEvents();
    EXPECT_EQ(seen(), (Seen{"press", "move 40,30"}));
    Display::cursorPositionCallback(window, 60.0, 50.0);
    Display::mouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    display().pollEvents();
    // The frame's end, no button held, goes to where the pointer is now.
    EXPECT_EQ(seen(), (Seen{"move 60,50", "release", "move 40,30"}));
}

// A frame of four coloured quadrants, red at the top left, and the top left
// pixel of every screenshot read back from the files.
class Frame {
public:
    explicit Frame(orvek::video::Video& video) : video(video) {}

    void draw() {
        Display& display = *video.getDisplay();
        orvek::video::Renderer& renderer = *video.getRenderer();
        const std::vector<unsigned char> texels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
        Texture quadrants(video, "Quadrants", Vector(2.0f, 2.0f), Texture::RGB8, texels);
        quadrants.setFiltering(Texture::NEAREST);
        renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
        display.clearBuffers();
        display.setDefaultProjection();
        video.getShaderManager()->get("MinimalTextured").bind();
        quadrants.render(Vector(0.0f, 0.0f), display.getVirtualDimension(), Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));
        display.swapBuffers();
    }

private:
    orvek::video::Video& video;
};

std::vector<int> decodedJPEGPixel(const std::string& path, unsigned int x, unsigned int y, unsigned int* width) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return {};
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    *width = info.output_width;
    std::vector<unsigned char> row(std::size_t(info.output_width) * 3);
    std::vector<int> pixel;
    while (info.output_scanline < info.output_height) {
        JSAMPROW pointer = row.data();
        const unsigned int line = info.output_scanline;
        jpeg_read_scanlines(&info, &pointer, 1);
        if (line == y) {
            pixel = {row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return pixel;
}

TEST_F(DisplayTest, ScreenshotsAreNumberedAndHoldTheFrame) {
    testsupport::TemporaryDirectory folder("DisplayTest");
    open(Display::Resolution(160.0f, 120.0f));
    Frame(*video).draw();

    const std::string directory = folder.string() + "/Shots/Deeper/";
    display().setScreenShotDirectory(directory);
    display().setScreenShotBasename("Tarsune");
    EXPECT_THROW(display().captureScreenShot(2), orvek::core::Exception);
    display().captureScreenShot(Display::IMAGE_FORMAT_JPEG);
    display().captureScreenShot(Display::IMAGE_FORMAT_JPEG);
    display().captureScreenShot(Display::IMAGE_FORMAT_PNG);
    EXPECT_EQ(listener.paths, (std::vector<std::string>{directory + "Tarsune000.jpg", directory + "Tarsune001.jpg",
                                                        directory + "Tarsune002.png"}));
    EXPECT_EQ(listener.count(Display::SCREENSHOT_FAILED), 0);

    // The PNG holds the frame exactly, top row first.
    std::vector<unsigned char> pixels;
    Vector dimension;
    unsigned int bitsPerPixel = 0;
    ASSERT_TRUE(orvek::video::PNG::read(directory + "Tarsune002.png", pixels, dimension, bitsPerPixel));
    EXPECT_EQ(dimension.getX(), 160.0f);
    EXPECT_EQ(bitsPerPixel, 24u);
    auto at = [&](int x, int y) {
        const unsigned char* p = &pixels[(std::size_t(y) * 160 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(10, 10), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(150, 10), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(at(10, 110), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(at(150, 110), (std::vector<int>{255, 255, 0}));

    unsigned int width = 0;
    const std::vector<int> red = decodedJPEGPixel(directory + "Tarsune001.jpg", 10, 10, &width);
    EXPECT_EQ(width, 160u);
    ASSERT_EQ(red.size(), 3u);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    EXPECT_LT(red[2], 60);

    for (const std::string name : {"Tarsune000.jpg", "Tarsune002.png"}) {
        std::filesystem::copy_file(directory + name, videotesting::artefactDirectory() / ("Display" + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // A folder that cannot be made: a warning and the failure message.
    testsupport::writeFile(folder.path() / "File", "in the way");
    display().setScreenShotDirectory(folder.string() + "/File/Shots/");
    videotesting::QuietWarnings warnings;
    display().captureScreenShot(Display::IMAGE_FORMAT_PNG);
    EXPECT_EQ(listener.count(Display::SCREENSHOT_FAILED), 1);
}

} // namespace
