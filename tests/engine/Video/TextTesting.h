#pragma once

// Shared by the text tests: a video module with the data set's shaders, fonts
// and text styles, the default string style set to "Default", plain textures
// for icons and an offscreen frame to draw into.

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "tests/engine/Video/VideoTesting.h"

namespace videotesting {

class TextContext {
public:
    explicit TextContext(int width = 64, int height = 64) : context(width, height) {
        orvek::video::Video& video = *context;
        video.getShaderManager()->setFromDirectory(dataDirectory() + "Video/Shaders/", 1);
        video.getShaderManager()->rebuild();
        video.getFontManager()->setFromDirectory(dataDirectory() + "Video/Fonts/", 2);
        video.getStringStyleManager()->setFromDirectory(dataDirectory() + "Video/Fonts/Plain/", 2);
        if (const orvek::video::StringStyle* before = orvek::video::String::getDefaultStyle()) {
            previous = std::make_unique<orvek::video::StringStyle>(*before);
        }
        orvek::video::String::setDefaultStyle(video.getStringStyleManager()->get("Default"));
    }
    ~TextContext() {
        if (previous) {
            orvek::video::String::setDefaultStyle(*previous);
        }
    }
    TextContext(const TextContext&) = delete;
    TextContext& operator=(const TextContext&) = delete;

    orvek::video::Video& operator*() const { return *context; }
    orvek::video::Video* operator->() const { return &*context; }

    // A white texture of the size under the name.
    void addTexture(const std::string& name, unsigned int width, unsigned int height) const {
        context->getTextureManager()->set(new orvek::video::Texture(
            *context, name, orvek::core::Vector(float(width), float(height)), orvek::video::Texture::RGBA8,
            std::vector<unsigned char>(std::size_t(width) * height * 4, 255)));
    }

    // Makes an offscreen frame of the size current, cleared to the background
    // (black unless given), with a projection of one unit a pixel and y down,
    // and blending on.
    void beginFrame(unsigned int width, unsigned int height,
                    const orvek::core::Color& background = orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f)) const {
        orvek::video::Video& video = *context;
        orvek::video::Renderer& renderer = *video.getRenderer();
        const orvek::core::Vector size(static_cast<float>(width), static_cast<float>(height));
        video.getTextureManager()->set(
            new orvek::video::Texture(video, "TextFrame", size, orvek::video::Texture::RGB8, 0));
        video.getFBOManager()->set(new orvek::video::FBO(video, "TextFrame", "TextFrame", ""));
        video.getFBOManager()->get("TextFrame").bind();
        renderer.setViewport(orvek::core::Vector(0.0f, 0.0f), size);
        renderer.setClearColor(background);
        renderer.clearColorBuffer();
        renderer.setOrthographicProjection(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f);
        renderer.setBlending(true);
    }

    // The frame as RGB rows, top first; unbinds the frame.
    std::vector<unsigned char> endFrame(unsigned int width, unsigned int height) const {
        orvek::video::Renderer& renderer = *context->getRenderer();
        std::vector<unsigned char> pixels = renderer.getPixels(orvek::core::Vector(float(width), float(height)));
        renderer.setFBO(nullptr);
        return pixels;
    }

private:
    Context context;
    std::unique_ptr<orvek::video::StringStyle> previous;
};

} // namespace videotesting
