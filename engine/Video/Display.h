#pragma once

#include <string>

#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"

struct GLFWwindow;

namespace orvek::input {
class Input;
}

namespace orvek::video {

class FBOManager;
class Renderer;
class ShaderManager;
class TextureManager;
class Video;

// The program's window and its GL context, its display modes and resolution.
// Creating the display initialises the window system but opens no window.
// Main thread only.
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

    enum MessageType : unsigned int { RESOLUTION_CHANGED = 0, SCREENSHOT_SAVED = 1, SCREENSHOT_FAILED = 2 };

    // Throws "Could not initialize video system." when the window system fails.
    Display(orvek::input::Input& input, Video& video);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    // Ends the window system, which closes every window and its context.
    ~Display() override;

    // The current window size.
    const Resolution& getResolution() const { return resolution; }

    // Has the shader, texture and framebuffer-object managers build, in this order.
    void buildResources();
    // Has the framebuffer-object, texture and shader managers release, in this order.
    void releaseResources();

private:
    FBOManager& fboManager;
    orvek::input::Input& input;
    unsigned int mode;
    Renderer& renderer;
    Resolution resolution;
    ShaderManager& shaderManager;
    TextureManager& textureManager;
    Video& video;
    GLFWwindow* window;
};

} // namespace orvek::video
