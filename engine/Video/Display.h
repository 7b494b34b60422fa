#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"

struct GLFWwindow;
struct GLFWvidmode;

namespace orvek::input {
class Input;
}

namespace orvek::video {

class FBO;
class FBOManager;
class MaterialManager;
class MeshManager;
class Renderer;
class ShaderManager;
class Texture;
class TextureManager;
class Video;

// The program's window and its GL context: display modes and resolutions,
// mode switches (which release every GPU resource before and build them again
// after), size changes, the window settings, and the source of every input
// event. Every frame is drawn into the offscreen frame "Display" (colour
// texture "Display", depth texture "DisplayDepth"), which swapBuffers copies to
// the window. Creating the display initialises the window system but opens no
// window. Main thread only.
class Display : public orvek::core::Messenger {
public:
    // A window size in pixels: the width in x, the height in y.
    class Resolution : public orvek::core::Vector {
    public:
        Resolution(float width, float height);
        Resolution(const orvek::core::Vector& vector);
        // "1280x720": the width and the height split at a lower-case "x"; a
        // missing number reads as 0, anything but a number throws.
        Resolution(const std::string& text);
        virtual ~Resolution() = default;
        Resolution(const Resolution&) = default;
        Resolution& operator=(const Resolution&) = default;

        virtual std::string toString() const;
        // By width, then by height.
        bool operator<(const Resolution& other) const;
    };

    enum DisplayMode : unsigned int { FULL_SCREEN = 0, WINDOWED = 1, BORDERLESS = 2 };

    enum MessageType : unsigned int {
        // After every viewport refresh; no data.
        RESOLUTION_CHANGED = 0,
        // Data: the written file's path (a std::string), valid during delivery only.
        SCREENSHOT_SAVED = 1,
        SCREENSHOT_FAILED = 2,
    };

    // Screenshot formats of captureScreenShot.
    static constexpr unsigned int IMAGE_FORMAT_JPEG = 0;
    static constexpr unsigned int IMAGE_FORMAT_PNG = 1;

    // Where setIcon finds the window icons: "<number>.png" in this folder.
    static const std::string ICON_DIRECTORY;

    // Throws "Could not initialize video system." when the window system fails.
    Display(orvek::input::Input& input, Video& video);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    // Ends the window system, which closes the window and its context.
    ~Display() override;

    void setMinResolution(const Resolution& resolution);
    const Resolution& getMinResolution() const { return minResolution; }
    // Every video mode of the primary monitor at least as large as the minimum, and the minimum.
    void setAvailableModes();
    // Unless it is below the minimum in either dimension.
    void addAvailableResolution(const Resolution& resolution);
    const std::set<Resolution>& getAvailableResolutions() const { return availableResolutions; }
    const Resolution& getResolution() const { return resolution; }
    const GLFWvidmode& getDesktopMode() const;
    Resolution getDesktopResolution() const;
    int getRefreshRate() const;
    // A width or height of 0 or less becomes the desktop's; throws when the
    // result is below the minimum.
    void checkResolution(Resolution& resolution) const;

    // Opens the window in the mode, or only resizes it when the mode is the
    // current one; afterwards every resource is built and the viewport refreshed.
    void setMode(unsigned int mode, Resolution resolution);
    void setResolution(const Resolution& resolution);
    unsigned int getMode() const { return mode; }
    bool isFullScreen() const;
    void createWindow(unsigned int mode, const Resolution& resolution);
    void destroyWindow();
    void setWindowSize(const Resolution& resolution);
    void centerWindow();
    GLFWwindow* getWindow() const { return window; }
    // Has the shader, texture, mesh, framebuffer-object and material managers build, in this order.
    void buildResources();
    // Has the material, framebuffer-object, mesh, texture and shader managers release, in this order.
    void releaseResources();

    void setCaption(const std::string& caption);
    const std::string& getCaption() const { return caption; }
    void setShowCursor(bool show);
    bool getShowCursor() const { return showCursor; }
    void setCaptureCursor(bool capture) { captureCursor = capture; }
    bool isCaptureCursor() const { return captureCursor; }
    void setVerticalSynchronization(bool on);
    bool isVerticalSynchronization() const { return verticalSynchronization; }
    // Gives the window the icon "<number>.png" of ICON_DIRECTORY when it exists.
    void setIcon(unsigned int number);
    std::string getClipboardText() const;

    // Polls the window system (the callbacks queue their events), then queues
    // one mouse move: to the pointer's position now or, while a button is
    // held, to where the window system's motion events last put it.
    void pollEvents();
    static void windowCloseCallback(GLFWwindow* window);
    static void keyCallback(GLFWwindow* window, int key, int scanCode, int action, int modifiers);
    static void charCallback(GLFWwindow* window, unsigned int character);
    static void mouseButtonCallback(GLFWwindow* window, int button, int action, int modifiers);
    static void scrollCallback(GLFWwindow* window, double x, double y);
    // Notes where the window system's motion event put the pointer.
    static void cursorPositionCallback(GLFWwindow* window, double x, double y);
    static void windowSizeCallback(GLFWwindow* window, int width, int height);
    // The size-change steps: textures that follow the display and framebuffer
    // objects rebuilt at the new size, then the viewport refreshed.
    void onWindowSize(int width, int height);

    // Viewport over the resolution, virtual dimension = resolution, default
    // projection, RESOLUTION_CHANGED.
    void refreshViewport();
    // The orthographic projection over the virtual dimension, y downwards.
    void setDefaultProjection();
    const orvek::core::Vector& getVirtualDimension() const { return virtualDimension; }
    // Throw "No display mode set." before the first window.
    Texture& getTexture() const;
    Texture& getDepthTexture() const;
    FBO& getFBO() const;
    void clearBuffers() const;
    // Copies the offscreen frame to the window with "MinimalTextured" and swaps.
    void swapBuffers() const;

    void setScreenShotDirectory(const std::string& directory) { screenShotDirectory = directory; }
    const std::string& getScreenShotDirectory() const { return screenShotDirectory; }
    void setScreenShotBasename(const std::string& basename) { screenShotBasename = basename; }
    const std::string& getScreenShotBasename() const { return screenShotBasename; }
    // Writes the offscreen frame as the next numbered file of the screenshot
    // folder: 0 JPEG, 1 PNG, any other value throws "Invalid imageFormat.".
    void captureScreenShot(unsigned int imageFormat);
    bool captureJPG(const std::string& path, unsigned int quality) const;
    bool capturePNG(const std::string& path) const;

private:
    static Display& of(GLFWwindow* window);
    void checkFrame() const;
    std::vector<unsigned char> readFrame() const;

    std::set<Resolution> availableResolutions;
    std::string caption;
    bool captureCursor;
    Texture* depthTexture;
    FBO* fbo;
    FBOManager& fboManager;
    orvek::input::Input& input;
    MaterialManager& materialManager;
    MeshManager& meshManager;
    Resolution minResolution;
    unsigned int mode;
    Renderer& renderer;
    Resolution resolution;
    std::string screenShotBasename;
    std::string screenShotDirectory;
    ShaderManager& shaderManager;
    bool showCursor;
    Texture* texture;
    TextureManager& textureManager;
    bool verticalSynchronization;
    Video& video;
    orvek::core::Vector virtualDimension;
    GLFWwindow* window;
};

} // namespace orvek::video
