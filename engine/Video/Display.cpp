#include <GL/glew.h>

#include "engine/Video/Display.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#ifdef TARSUNE_SANITIZER_BUILD
#include <dlfcn.h>
#include <link.h>
#endif
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/Core/DirectoryReader.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/StringTokenizer.h"
#include "engine/Input/Event.h"
#include "engine/Input/EventManager.h"
#include "engine/Input/EventType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/JPEG.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/PNG.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace orvek::video {

#ifdef TARSUNE_SANITIZER_BUILD
namespace {

// Sanitizer builds only: the graphics driver keeps some allocations of a
// context in its own static data and is unloaded when the window system ends,
// after which the leak checker counts them as lost. The driver loaded for the first window stays in memory
// until the process ends instead; every later window would load it again.
void keepGraphicsDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace
#endif

namespace {

// The pointer as the main thread has queued it, and where the window
// system's motion events put it, in their order among the button events. The
// pointer's position now may lie ahead of events still waiting (a quick
// click's release and the move away behind it): a press, a release and a turn
// of the wheel come behind a move to where the events put the pointer, never
// to where it is now, so that no move comes between a press and its release
// that the pointer did not make. A frame's last move goes there too while a
// button is held; with none held, to the position now, inside the window or
// out of it.
struct PointerState {
    bool reported = false;
    double x = 0.0;
    double y = 0.0;
    // The buttons held, a bit each: a release the window system never
    // delivered (the window left mid-click) is cleared by the button's next.
    unsigned int held = 0;
    int queuedX = -1;
    int queuedY = -1;
};
PointerState pointer;

// Queues a mouse move to the pointer, where the events so far put it or,
// with now, where it is now; with onlyWhenMoved, only when that is not
// where the last queued move put it.
void queuePointerMove(GLFWwindow& window, orvek::input::Input& input, bool onlyWhenMoved, bool now = false) {
    double x = pointer.x;
    double y = pointer.y;
    if (now || !pointer.reported) {
        glfwGetCursorPos(&window, &x, &y);
    }
    const int queuedX = static_cast<int>(x);
    const int queuedY = static_cast<int>(y);
    if (onlyWhenMoved && queuedX == pointer.queuedX && queuedY == pointer.queuedY) {
        return;
    }
    pointer.queuedX = queuedX;
    pointer.queuedY = queuedY;
    orvek::input::Event event(orvek::input::EventType::MOUSE_MOVE);
    event.setMousePositionX(queuedX);
    event.setMousePositionY(queuedY);
    input.getEventManager()->add(event);
}

} // namespace

using orvek::core::Vector;

const std::string Display::ICON_DIRECTORY = "../Data/Video/Icons/";

Display::Resolution::Resolution(float width, float height) : Vector(width, height, 0.0f, 1.0f) {}

Display::Resolution::Resolution(const Vector& vector) : Vector(vector) {}

Display::Resolution::Resolution(const std::string& text) : Vector(0.0f, 0.0f, 0.0f, 1.0f) {
    orvek::core::StringTokenizer tokenizer(text, "x");
    setX(orvek::core::toFloat(tokenizer.nextToken()));
    setY(orvek::core::toFloat(tokenizer.nextToken()));
}

std::string Display::Resolution::toString() const {
    return orvek::core::toString(getX()) + "x" + orvek::core::toString(getY());
}

bool Display::Resolution::operator<(const Resolution& other) const {
    if (getX() != other.getX()) {
        return getX() < other.getX();
    }
    return getY() < other.getY();
}

Display::Display(orvek::input::Input& input, Video& video)
    : captureCursor(false),
      depthTexture(nullptr),
      fbo(nullptr),
      fboManager(*video.getFBOManager()),
      input(input),
      materialManager(*video.getMaterialManager()),
      meshManager(*video.getMeshManager()),
      minResolution(0.0f, 0.0f),
      mode(FULL_SCREEN),
      renderer(*video.getRenderer()),
      resolution(1280.0f, 720.0f),
      shaderManager(*video.getShaderManager()),
      showCursor(true),
      texture(nullptr),
      textureManager(*video.getTextureManager()),
      verticalSynchronization(true),
      video(video),
      virtualDimension(0.0f, 0.0f, 0.0f, 1.0f),
      window(nullptr) {
    // A display server under heavy load can refuse a connection for a moment:
    // a few tries before giving up, and the reason in the error.
    const char* reason = nullptr;
    bool initialized = false;
    for (int attempt = 0; attempt < 3 && !initialized; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        initialized = glfwInit() == GLFW_TRUE;
        if (!initialized) {
            glfwGetError(&reason);
        }
    }
    if (!initialized) {
        ORVEK_THROW(std::string("Could not initialize video system.") +
                    (reason != nullptr ? std::string(" ") + reason : std::string()));
    }
    setAvailableModes();
}

Display::~Display() {
    if (window != nullptr) {
        glfwSetWindowSizeCallback(window, nullptr);
    }
#ifdef TARSUNE_SANITIZER_BUILD
    keepGraphicsDriverLoaded();
#endif
    glfwTerminate();
}

Display& Display::of(GLFWwindow* window) {
    return *static_cast<Display*>(glfwGetWindowUserPointer(window));
}

void Display::setMinResolution(const Resolution& value) {
    minResolution = value;
    setAvailableModes();
}

void Display::setAvailableModes() {
    availableResolutions.clear();
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (monitor != nullptr) {
        int count = 0;
        const GLFWvidmode* modes = glfwGetVideoModes(monitor, &count);
        for (int i = 0; modes != nullptr && i < count; ++i) {
            addAvailableResolution(Resolution(float(modes[i].width), float(modes[i].height)));
        }
    }
    addAvailableResolution(minResolution);
}

void Display::addAvailableResolution(const Resolution& value) {
    if (value.getX() < minResolution.getX() || value.getY() < minResolution.getY()) {
        return;
    }
    availableResolutions.insert(value);
}

const GLFWvidmode& Display::getDesktopMode() const {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (monitor == nullptr) {
        ORVEK_THROW("Could not get primary monitor.");
    }
    const GLFWvidmode* desktop = glfwGetVideoMode(monitor);
    if (desktop == nullptr) {
        ORVEK_THROW("Could get desktop mode.");
    }
    return *desktop;
}

Display::Resolution Display::getDesktopResolution() const {
    const GLFWvidmode& desktop = getDesktopMode();
    return Resolution(float(desktop.width), float(desktop.height));
}

int Display::getRefreshRate() const {
    return getDesktopMode().refreshRate;
}

void Display::checkResolution(Resolution& value) const {
    if (value.getX() <= 0.0f) {
        value.setX(getDesktopResolution().getX());
    }
    if (value.getY() <= 0.0f) {
        value.setY(getDesktopResolution().getY());
    }
    if (minResolution.getX() > value.getX() || minResolution.getY() > value.getY()) {
        ORVEK_THROW("Minimum resolution requirements (" + minResolution.toString() +
                    ") have not been met by given resolution (" + value.toString() + ").");
    }
}

void Display::setMode(unsigned int newMode, Resolution newResolution) {
    checkResolution(newResolution);
    if (newMode == mode && window != nullptr) {
        setWindowSize(newResolution);
        return;
    }
    releaseResources();
    createWindow(newMode, newResolution);
    buildResources();
    refreshViewport();
}

void Display::setResolution(const Resolution& value) {
    setMode(mode, value);
}

bool Display::isFullScreen() const {
    return mode == FULL_SCREEN || mode == BORDERLESS;
}

void Display::createWindow(unsigned int newMode, const Resolution& newResolution) {
    orvek::core::logger.logInfo("Creating window ...");
    destroyWindow();
    mode = newMode;
    resolution = Resolution(std::trunc(newResolution.getX()), std::trunc(newResolution.getY()));

    GLFWmonitor* monitor = newMode == FULL_SCREEN ? glfwGetPrimaryMonitor() : nullptr;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_DECORATED, newMode == WINDOWED ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    // The pointer stays where the player left it. A full-screen window would
    // otherwise move it to its centre, and the window library then takes any
    // later motion that ends on that very point for the echo of its own move
    // and drops it: a click there would be seen where the pointer was before.
    glfwWindowHint(GLFW_CENTER_CURSOR, GLFW_FALSE);
    window = glfwCreateWindow(static_cast<int>(resolution.getX()), static_cast<int>(resolution.getY()),
                              caption.c_str(), monitor, nullptr);
    if (window == nullptr) {
        ORVEK_THROW("Could not create window.");
    }
    glfwMakeContextCurrent(window);

    const auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    orvek::core::logger.logInfo("OpenGL vendor: " + text(GL_VENDOR));
    orvek::core::logger.logInfo("OpenGL renderer: " + text(GL_RENDERER));
    orvek::core::logger.logInfo("OpenGL version: " + text(GL_VERSION));
    orvek::core::logger.logInfo("OpenGL shading language version: " + text(GL_SHADING_LANGUAGE_VERSION));

    centerWindow();
    glfwShowWindow(window);

    renderer.initialize();
    renderer.clearColorBuffer();
    glfwSwapBuffers(window);

    glfwSetWindowUserPointer(window, this);
    glfwSetWindowCloseCallback(window, windowCloseCallback);
    glfwSetWindowSizeCallback(window, windowSizeCallback);
    glfwSetKeyCallback(window, keyCallback);
    glfwSetCharCallback(window, charCallback);
    glfwSetMouseButtonCallback(window, mouseButtonCallback);
    glfwSetScrollCallback(window, scrollCallback);
    glfwSetCursorPosCallback(window, cursorPositionCallback);
    pointer = PointerState();

    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        ORVEK_THROW("Required OpenGL extensions not supported on this machine.");
    }
#ifdef TARSUNE_SANITIZER_BUILD
    keepGraphicsDriverLoaded();
#endif

    setIcon(1);
    setVerticalSynchronization(verticalSynchronization);
    setShowCursor(showCursor);

    if (texture == nullptr) {
        texture = new Texture(video, "Display", resolution, Texture::RGB8, Texture::LINEAR);
        texture->setMatchDisplayResolution(true);
        textureManager.set(texture);
    }
    if (depthTexture == nullptr) {
        depthTexture = new Texture(video, "DisplayDepth", resolution, Texture::DEPTH24, Texture::NEAREST);
        depthTexture->setMatchDisplayResolution(true);
        textureManager.set(depthTexture);
    }
    if (fbo == nullptr) {
        fbo = new FBO(video, "Display", "Display", "DisplayDepth");
        fboManager.set(fbo);
    }
}

void Display::destroyWindow() {
    if (window == nullptr) {
        return;
    }
    orvek::core::logger.logInfo("Destroying window ...");
    glfwDestroyWindow(window);
    window = nullptr;
    input.getKeyboard()->resetActiveKeys();
}

void Display::setWindowSize(const Resolution& value) {
    if (window == nullptr) {
        return;
    }
    const int width = static_cast<int>(value.getX());
    const int height = static_cast<int>(value.getY());
    glfwSetWindowSize(window, width, height);
    onWindowSize(width, height);
    centerWindow();
}

void Display::centerWindow() {
    if (window == nullptr) {
        return;
    }
    const Resolution desktop = getDesktopResolution();
    glfwSetWindowPos(window, static_cast<int>((desktop.getX() - resolution.getX()) / 2.0f),
                     static_cast<int>((desktop.getY() - resolution.getY()) / 2.0f));
}

void Display::buildResources() {
    orvek::core::logger.logInfo("Building resources ...");
    shaderManager.rebuild();
    textureManager.rebuild();
    meshManager.rebuild();
    fboManager.rebuild();
    materialManager.rebuild();
}

void Display::releaseResources() {
    orvek::core::logger.logInfo("Releasing resources ...");
    materialManager.release();
    fboManager.release();
    meshManager.release();
    textureManager.release();
    shaderManager.release();
}

void Display::setCaption(const std::string& value) {
    if (window != nullptr) {
        glfwSetWindowTitle(window, value.c_str());
    }
    caption = value;
}

void Display::setShowCursor(bool show) {
    if (window != nullptr) {
        glfwSetInputMode(window, GLFW_CURSOR, show ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
    }
    showCursor = show;
}

void Display::setVerticalSynchronization(bool on) {
    if (window != nullptr) {
        glfwSwapInterval(on ? 1 : 0);
    }
    verticalSynchronization = on;
}

void Display::setIcon(unsigned int number) {
    if (window == nullptr) {
        return;
    }
    const std::string path = ICON_DIRECTORY + orvek::core::toString(number) + ".png";
    if (!std::filesystem::exists(path)) {
        ORVEK_DEBUG("No window icon \"" + path + "\".");
        return;
    }
    std::vector<unsigned char> pixels;
    Vector dimension;
    unsigned int bitsPerPixel = 0;
    if (!PNG::read(path, pixels, dimension, bitsPerPixel) || bitsPerPixel != 32) {
        ORVEK_WARNING("The window icon \"" + path + "\" is not an 8-bit RGBA PNG.");
        return;
    }
    GLFWimage image;
    image.width = static_cast<int>(dimension.getX());
    image.height = static_cast<int>(dimension.getY());
    image.pixels = pixels.data();
    glfwSetWindowIcon(window, 1, &image);
}

std::string Display::getClipboardText() const {
    if (window == nullptr) {
        return "";
    }
    const char* text = glfwGetClipboardString(window);
    return text != nullptr ? std::string(text) : std::string();
}

void Display::pollEvents() {
    glfwPollEvents();
    if (window == nullptr) {
        return;
    }
    queuePointerMove(*window, input, false, pointer.held == 0u);
}

void Display::windowCloseCallback(GLFWwindow* window) {
    of(window).input.getEventManager()->add(orvek::input::Event(orvek::input::EventType::QUIT));
}

void Display::keyCallback(GLFWwindow* window, int key, int, int action, int) {
    if (key < 0 || static_cast<std::size_t>(key) >= orvek::input::Keyboard::KEY_COUNT) {
        return;
    }
    int type = orvek::input::EventType::KEY_REPEAT;
    if (action == GLFW_PRESS) {
        type = orvek::input::EventType::KEY_PRESS;
    } else if (action == GLFW_RELEASE) {
        type = orvek::input::EventType::KEY_RELEASE;
    }
    orvek::input::Event event(type);
    event.setKeyboardKey(key);
    of(window).input.getEventManager()->add(event);
}

void Display::charCallback(GLFWwindow* window, unsigned int character) {
    orvek::input::Event event(orvek::input::EventType::CHARACTER);
    event.setKeyboardCharacter(character);
    of(window).input.getEventManager()->add(event);
}

void Display::mouseButtonCallback(GLFWwindow* window, int button, int action, int) {
    // The pointer where the button went down or came up, ahead of the event,
    // when the events moved it since the last queued move.
    queuePointerMove(*window, of(window).input, true);
    const unsigned int bit = button >= 0 && button < 32 ? 1u << button : 0u;
    pointer.held = action == GLFW_PRESS ? pointer.held | bit : pointer.held & ~bit;
    orvek::input::Event event(action == GLFW_PRESS ? orvek::input::EventType::MOUSE_BUTTON_PRESS
                                                   : orvek::input::EventType::MOUSE_BUTTON_RELEASE);
    event.setMouseButton(button);
    of(window).input.getEventManager()->add(event);
}

void Display::cursorPositionCallback(GLFWwindow*, double x, double y) {
    // Noted only: the next button event, or the frame's end while a button
    // is held, queues the move.
    pointer.reported = true;
    pointer.x = x;
    pointer.y = y;
}

void Display::scrollCallback(GLFWwindow* window, double x, double y) {
    queuePointerMove(*window, of(window).input, true);
    orvek::input::Event event(orvek::input::EventType::MOUSE_WHEEL_SCROLL);
    event.setMouseWheelScrollDistance(Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f));
    of(window).input.getEventManager()->add(event);
}

void Display::windowSizeCallback(GLFWwindow* window, int width, int height) {
    of(window).onWindowSize(width, height);
}

void Display::onWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (float(width) == resolution.getX() && float(height) == resolution.getY()) {
        return;
    }
    ORVEK_DEBUG(orvek::core::toString(width) + "x" + orvek::core::toString(height));
    resolution = Resolution(float(width), float(height));
    // Copied under the manager's lock and rebuilt outside it: a rebuild sends
    // messages at once, whose receivers may use the manager.
    for (Texture* each : textureManager.getTextures()) {
        if (each->hasMatchDisplayResolution()) {
            each->build();
        }
    }
    fboManager.rebuild();
    refreshViewport();
}

void Display::refreshViewport() {
    renderer.setViewport(Vector(0.0f, 0.0f), resolution);
    virtualDimension = resolution;
    setDefaultProjection();
    sendMessage(RESOLUTION_CHANGED, nullptr);
}

void Display::setDefaultProjection() {
    renderer.setOrthographicProjection(0.0f, virtualDimension.getX(), virtualDimension.getY(), 0.0f, -1.0f, 1.0f);
}

void Display::checkFrame() const {
    if (texture == nullptr || depthTexture == nullptr || fbo == nullptr) {
        ORVEK_THROW("No display mode set.");
    }
}

Texture& Display::getTexture() const {
    checkFrame();
    return *texture;
}

Texture& Display::getDepthTexture() const {
    checkFrame();
    return *depthTexture;
}

FBO& Display::getFBO() const {
    checkFrame();
    return *fbo;
}

void Display::clearBuffers() const {
    checkFrame();
    fbo->bind();
    renderer.clearColorAndDepthBuffer();
}

void Display::swapBuffers() const {
    if (window == nullptr) {
        return;
    }
    renderer.setFBO(nullptr);
    renderer.setModelMatrix(orvek::core::Matrix());
    shaderManager.get("MinimalTextured").bind();
    texture->render(Vector(0.0f, 0.0f), resolution, Vector(0.0f, 1.0f), Vector(1.0f, 0.0f));
    glfwSwapBuffers(window);
}

void Display::captureScreenShot(unsigned int imageFormat) {
    std::string extension;
    if (imageFormat == IMAGE_FORMAT_JPEG) {
        extension = ".jpg";
    } else if (imageFormat == IMAGE_FORMAT_PNG) {
        extension = ".png";
    } else {
        ORVEK_THROW("Invalid imageFormat.");
    }
    std::error_code error;
    std::filesystem::create_directories(screenShotDirectory, error);
    if (error) {
        ORVEK_WARNING(error.message());
        sendMessage(SCREENSHOT_FAILED, nullptr);
        return;
    }
    std::string path;
    try {
        path = screenShotDirectory +
               orvek::core::DirectoryReader::findLowestFreeFile(screenShotDirectory, screenShotBasename) + extension;
    } catch (const std::exception& failure) {
        ORVEK_WARNING(failure.what());
        sendMessage(SCREENSHOT_FAILED, nullptr);
        return;
    }
    const bool written = imageFormat == IMAGE_FORMAT_JPEG ? captureJPG(path, 90) : capturePNG(path);
    if (written) {
        sendMessage(SCREENSHOT_SAVED, &path);
    } else {
        sendMessage(SCREENSHOT_FAILED, nullptr);
    }
}

// The picture is read from the offscreen frame, which holds the frame last
// drawn whatever the window's buffers hold after the swap.
std::vector<unsigned char> Display::readFrame() const {
    checkFrame();
    FBO* previous = renderer.getFBO();
    renderer.setFBO(fbo);
    std::vector<unsigned char> pixels = renderer.getPixels(resolution);
    renderer.setFBO(previous);
    return pixels;
}

bool Display::captureJPG(const std::string& path, unsigned int quality) const {
    return JPEG::write(path, readFrame(), resolution, 24, quality);
}

bool Display::capturePNG(const std::string& path) const {
    return PNG::write(path, readFrame(), resolution, 24);
}

} // namespace orvek::video
