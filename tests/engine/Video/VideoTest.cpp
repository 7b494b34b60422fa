/*
 * Checks the video module as a whole: which file extensions its managers take, whether GL
 * resources can be released, rebuilt and finally destroyed with the module, and how a display
 * resolution is parsed, printed and ordered. The resource test moves through these states in
 * sequence, and each step relies on the one before.
 */
#include "engine/Video/Video.h"

#include "engine/Core/Exception.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "tests/engine/Video/VideoTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvek::core::Vector;
using orvek::video::Display;

// The comparison is case-sensitive and includes the dot.
TEST(Video, ManagersAcceptTheirExtensionsOnly) {
    videotesting::Context context;
    EXPECT_TRUE(context->getShaderManager()->hasExtension(".xml"));
    EXPECT_FALSE(context->getShaderManager()->hasExtension(".XML"));
    EXPECT_FALSE(context->getShaderManager()->hasExtension(".png"));
    EXPECT_TRUE(context->getTextureManager()->hasExtension(".png"));
    EXPECT_FALSE(context->getTextureManager()->hasExtension(".PNG"));
    EXPECT_TRUE(context->getMaterialManager()->hasExtension(".xml"));
    EXPECT_FALSE(context->getMaterialManager()->hasExtension(".png"));
    EXPECT_FALSE(context->getFBOManager()->hasExtension(".xml"));
}

TEST(Video, ReleasingAndRebuildingEveryResource) {
    // Held by pointer so that the test can destroy the module itself at the end.
    auto context = std::make_unique<videotesting::Context>();
    orvek::video::Video& video = **context;
    orvek::video::Renderer& renderer = *video.getRenderer();
    video.getShaderManager()->setFromDirectory(videotesting::dataDirectory() + "Video/Shaders/", 1);
    video.getTextureManager()->set(
        new orvek::video::Texture(video, "Display", Vector(16.0f, 16.0f), orvek::video::Texture::RGB8, 1));
    video.getTextureManager()->set(
        new orvek::video::Texture(video, "DisplayDepth", Vector(16.0f, 16.0f), orvek::video::Texture::DEPTH24, 0));
    video.getFBOManager()->set(new orvek::video::FBO(video, "Display", "Display", "DisplayDepth"));
    video.getDisplay()->buildResources();

    // These references are used again after the release: the objects stay in their managers and
    // only their GL counterparts go.
    orvek::video::Shader& shader = video.getShaderManager()->get("MinimalTextured");
    orvek::video::Texture& texture = video.getTextureManager()->get("Display");
    orvek::video::FBO& fbo = video.getFBOManager()->get("Display");
    // The names are saved now, because after the release the objects can no longer be asked which
    // GL names they had.
    const GLuint program = shader.getID();
    const GLuint textureName = texture.getID();
    const GLuint framebuffer = fbo.getID();
    // All three are made current, so the release also has to clear what the renderer remembers. A
    // stale entry could make a later bind look unnecessary.
    shader.bind();
    texture.bind(5);
    fbo.bind();

    video.getDisplay()->releaseResources();
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsTexture(textureName));
    EXPECT_FALSE(glIsFramebufferEXT(framebuffer));
    EXPECT_EQ(renderer.getShader(), nullptr);
    EXPECT_EQ(renderer.getTexture(5), nullptr);
    EXPECT_EQ(renderer.getFBO(), nullptr);

    video.getDisplay()->buildResources();
    EXPECT_NE(shader.getID(), 0u);
    fbo.bind();
    EXPECT_TRUE(fbo.isComplete());

    // Deleting the module with everything built and current frees the GL
    // objects before the window system ends; the sanitizers watch the rest.
    shader.bind();
    texture.bind(2);
    // The references above are dead from here on.
    context.reset();
}

TEST(Video, ResolutionText) {
    struct Case {
        std::string text;
        float width;
        float height;
        std::string form;
    };
    // The text is split at "x" and empty pieces are skipped, so "x800x600x" gives 800 and 600.
    // Missing numbers become 0, and a third one is ignored.
    const Case cases[] = {
        {"1280x720", 1280.0f, 720.0f, "1280x720"}, {"0x0", 0.0f, 0.0f, "0x0"},   {"", 0.0f, 0.0f, "0x0"},
        {"1920", 1920.0f, 0.0f, "1920x0"},         {"x800x600x", 800.0f, 600.0f, "800x600"},
        {"1024x768x32", 1024.0f, 768.0f, "1024x768"},
    };
    for (const Case& c : cases) {
        const Display::Resolution resolution(c.text);
        EXPECT_EQ(resolution.getX(), c.width) << c.text;
        EXPECT_EQ(resolution.getY(), c.height) << c.text;
        EXPECT_EQ(resolution.toString(), c.form) << c.text;
    }
    EXPECT_THROW(Display::Resolution("wide x high"), orvek::core::Exception);
    EXPECT_THROW(Display::Resolution("1280X720"), orvek::core::Exception) << "only a lower-case x splits";
    // A fraction is kept in the text, while whole numbers print without a decimal point.
    EXPECT_EQ(Display::Resolution(1280.5f, 720.0f).toString(), "1280.5x720");
    // Width decides first and height only between equal widths, so 1024x900 comes before 1280x720
    // despite being taller. Equal resolutions are not less than each other, as sorting and ordered
    // containers require.
    EXPECT_TRUE(Display::Resolution(1280.0f, 720.0f) < Display::Resolution(1280.0f, 800.0f));
    EXPECT_TRUE(Display::Resolution(1024.0f, 900.0f) < Display::Resolution(1280.0f, 720.0f));
    EXPECT_FALSE(Display::Resolution(1280.0f, 720.0f) < Display::Resolution(1280.0f, 720.0f));
}

} // namespace
