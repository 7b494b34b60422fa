/*
 * Sets up a small video module for each filter test and gives the steps to feed a filter and read
 * its result. A test fills textures by name, builds a filter on those names, binds the target,
 * applies the filter and reads a texture back as pixels. Textures, viewport and read-back share
 * one fixed size, and the pixel helpers rely on it.
 */
#pragma once

// Shared by the filter tests: a display with a window of its own at a small
// resolution, the data set's shaders, textures of the display's size filled
// with one colour, and a framebuffer object to draw through.

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Input/Input.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "tests/engine/Video/VideoTesting.h"

namespace filtertesting {

using Pixel = std::array<int, 4>;

class FilterTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override {
        input = std::make_unique<orvek::input::Input>();
        // The video module is built on the input module, so the input has to exist first.
        video = std::make_unique<orvek::video::Video>(*input);
        video->getShaderManager()->setFromDirectory(videotesting::dataDirectory() + "Video/Shaders/", 1);
        video->getDisplay()->setMode(orvek::video::Display::WINDOWED,
                                     orvek::video::Display::Resolution(float(WIDTH), float(HEIGHT)));
        videotesting::keepGraphicsDriverLoaded();
        // These textures must exist before the framebuffer object below, which names "Out", and
        // before the filters that look them up.
        for (const char* name : {"In", "Out", "Buffer", "Other"}) {
            texture(name, {0, 0, 0, 255});
        }
        video->getFBOManager()->set(new orvek::video::FBO(*video, "Filter", "Out", ""));
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp, so the video module does not outlive the input
        // it was given.
        video.reset();
        input.reset();
    }

    // (Re)makes a texture of the display's size filled with one colour.
    orvek::video::Texture& texture(const std::string& name, Pixel color) {
        std::vector<unsigned char> pixels;
        pixels.reserve(std::size_t(WIDTH) * HEIGHT * 4);
        for (int i = 0; i < WIDTH * HEIGHT; ++i) {
            pixels.insert(pixels.end(), color.begin(), color.end());
        }
        return image(name, pixels);
    }
    // Expects WIDTH * HEIGHT * 4 = 12288 bytes, row after row with the bottom row first. The
    // object is handed to the texture manager and not deleted here.
    orvek::video::Texture& image(const std::string& name, const std::vector<unsigned char>& rgba) {
        auto* made = new orvek::video::Texture(*video, name, orvek::core::Vector(float(WIDTH), float(HEIGHT)),
                                               orvek::video::Texture::RGBA8, rgba);
        video->getTextureManager()->set(made);
        return *made;
    }

    // Binds the filters' framebuffer object with the pixel projection over the display.
    void bindTarget() {
        video->getFBOManager()->get("Filter").bind();
        video->getRenderer()->setViewport(orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(float(WIDTH), float(HEIGHT)));
        video->getDisplay()->setDefaultProjection();
    }

    // The texture's pixels as RGBA rows, the bottom row first (GL's order).
    std::vector<Pixel> pixelsOf(const std::string& name) const {
        orvek::video::Texture& found = video->getTextureManager()->get(name);
        std::vector<unsigned char> bytes(std::size_t(WIDTH) * HEIGHT * 4);
        videotesting::BindingKeeper keeper;
        glBindTexture(GL_TEXTURE_2D, found.getID());
        // Writes the whole of level 0 without knowing the size of the buffer, so the texture must
        // measure WIDTH by HEIGHT.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<Pixel> pixels(std::size_t(WIDTH) * HEIGHT);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
        }
        return pixels;
    }
    // Pixel (32, 24) is element 24 * 64 + 32 = 1568. The coordinates are not checked, and y counts
    // from the bottom.
    static Pixel at(const std::vector<Pixel>& pixels, int x, int y) { return pixels[std::size_t(y) * WIDTH + x]; }

    std::unique_ptr<orvek::input::Input> input;
    // Declared after the input, so it is also destroyed before it if TearDown does not run.
    std::unique_ptr<orvek::video::Video> video;
};

// Compares red, green and blue; alpha does not count. The tolerance is inclusive and absorbs
// rounding on the graphics card: with 2, a value of 126 passes for 128 and 125 does not.
inline bool near(const Pixel& a, const Pixel& b, int tolerance = 2) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (a[i] - b[i] > tolerance || b[i] - a[i] > tolerance) {
            return false;
        }
    }
    return true;
}

// Gives a pixel in the form (255, 0, 0, 255) for failure messages.
inline std::string text(const Pixel& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

} // namespace filtertesting
