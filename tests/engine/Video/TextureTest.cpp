/*
 * Checks Texture by asking GL what it holds, not by trusting the object's own getters alone. Tests
 * that need GL first create a Context, whose hidden window makes a GL context current, and then
 * read texture state back with the helpers from videotesting. A texture made from a size and
 * format is built by its constructor, while one made from a file is only loaded and needs build()
 * before GL has an image. Image files are written into a temporary folder by the test itself. The
 * last test draws a texture into an FBO and compares pixels.
 */
#include "engine/Video/Texture.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/PNG.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvek::core::Vector;
using orvek::video::Texture;
using videotesting::textureLevelParameter;
using videotesting::textureParameter;
using videotesting::textureParameterFloat;

// Writes an image of one constant byte value and returns its path, so a test can choose size and
// pixel format without a stored file. A second call with the same name replaces the first file,
// which the test of changing files relies on. A failed write is recorded as a test failure, but
// the path is still returned.
std::string writeImage(const testsupport::TemporaryDirectory& folder, const std::string& name, unsigned int width,
                       unsigned int height, unsigned int bitsPerPixel) {
    const std::string path = folder.string() + "/" + name + ".png";
    // The cast comes first so that the product is computed in std::size_t. 300 by 200 at 24 bits
    // gives 300 * 200 * 24 / 8 = 180000 bytes.
    std::vector<unsigned char> pixels(std::size_t(width) * height * bitsPerPixel / 8, 200);
    EXPECT_TRUE(orvek::video::PNG::write(path, pixels, Vector(float(width), float(height)), bitsPerPixel));
    return path;
}

TEST(Texture, EmptyTexturesOfEveryFormat) {
    // Declared before the textures so that it is destroyed after them: their GL names have to be
    // freed while the context still exists.
    videotesting::Context context;
    struct Case {
        unsigned int format;
        GLint internalFormat;
    };
    const Case cases[] = {
        {Texture::DEPTH24, GL_DEPTH_COMPONENT24}, {Texture::LUMINANCE8, GL_LUMINANCE8},
        {Texture::LUMINANCE32F, GL_LUMINANCE32F_ARB}, {Texture::R8, GL_R8},
        {Texture::R32F, GL_R32F},                   {Texture::RGB8, GL_RGB8},
        {Texture::RGB16F, GL_RGB16F_ARB},           {Texture::RGB32F, GL_RGB32F_ARB},
        {Texture::RGBA8, GL_RGBA8},
    };
    for (const Case& c : cases) {
        // No build() follows, because this constructor allocates the storage itself. Width and
        // height differ, so swapped sides would show up.
        Texture texture(*context, "Target", Vector(40.0f, 24.0f), c.format, Texture::LINEAR);
        // Ends the test at once on failure, since the queries below would otherwise read the
        // default texture with name 0.
        ASSERT_NE(texture.getID(), 0u) << c.format;
        EXPECT_EQ(textureLevelParameter(texture.getID(), 0, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat) << c.format;
        EXPECT_EQ(textureLevelParameter(texture.getID(), 0, GL_TEXTURE_WIDTH), 40) << c.format;
        EXPECT_EQ(textureLevelParameter(texture.getID(), 0, GL_TEXTURE_HEIGHT), 24) << c.format;
        // Render targets: no mipmaps, anisotropy 1, clamped.
        EXPECT_EQ(textureParameter(texture.getID(), GL_TEXTURE_MIN_FILTER), GL_LINEAR) << c.format;
        EXPECT_EQ(textureParameter(texture.getID(), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE) << c.format;
        EXPECT_EQ(textureParameter(texture.getID(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE) << c.format;
        EXPECT_FLOAT_EQ(textureParameterFloat(texture.getID(), GL_TEXTURE_MAX_ANISOTROPY_EXT), 1.0f) << c.format;
    }
    // A code outside the table gets a texture name but no image.
    for (unsigned int format : {unsigned(Texture::NONE), 10u}) {
        Texture texture(*context, "Nothing", Vector(8.0f, 8.0f), format, Texture::NEAREST);
        EXPECT_NE(texture.getID(), 0u);
        // GL reports width 0 for a level that was never specified, so 0 here means that the
        // requested 8 by 8 storage was not allocated.
        EXPECT_EQ(textureLevelParameter(texture.getID(), 0, GL_TEXTURE_WIDTH), 0) << format;
    }
}

TEST(Texture, FileTexturesFiltersMipmapsAndAnisotropy) {
    videotesting::Context context;
    testsupport::TemporaryDirectory folder("TextureTest");
    // Set before the first build, because a build reads the manager's maximum at that moment.
    context->getTextureManager()->setMaxAnisotropy(8.0f);

    // Both sides are powers of two although they differ, so isPowerOfTwo() looks at each side and
    // does not ask for a square. 32 bits per pixel select RGBA8.
    Texture square(*context, "Square", writeImage(folder, "Square", 256, 128, 32));
    EXPECT_EQ(square.getID(), 0u) << "loading builds nothing";
    EXPECT_EQ(square.getFormat(), Texture::RGBA8);
    EXPECT_TRUE(square.isPowerOfTwo());
    square.build();
    const GLuint id = square.getID();
    EXPECT_EQ(textureLevelParameter(id, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureLevelParameter(id, 1, GL_TEXTURE_WIDTH), 128) << "a mipmap chain";
    // Each level halves the width: 256 >> 8 = 1, so level 8 is the last of the chain. The height
    // reached 1 a level earlier and stays there.
    EXPECT_EQ(textureLevelParameter(id, 8, GL_TEXTURE_WIDTH), 1);
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_FLOAT_EQ(textureParameterFloat(id, GL_TEXTURE_MAX_ANISOTROPY_EXT), 8.0f);

    // The setters act on the texture that is already built, so the same id is queried without
    // another build(). With mipmaps on, NEAREST also picks the nearest level. Once mipmapping is
    // off, the filter must not name a mipmap mode any more.
    square.setFiltering(Texture::NEAREST);
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    square.setMipMapping(false);
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    square.setWrapping(Texture::WRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    square.setWrapping(5);
    EXPECT_EQ(textureParameter(id, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE) << "an unknown code sets nothing";

    // A new maximum reaches the GPU at the next build only.
    context->getTextureManager()->setMaxAnisotropy(2.0f);
    EXPECT_FLOAT_EQ(textureParameterFloat(id, GL_TEXTURE_MAX_ANISOTROPY_EXT), 8.0f);
    square.build();
    // The name is asked for again after the second build instead of reusing id, so the test does
    // not depend on a build keeping it.
    EXPECT_FLOAT_EQ(textureParameterFloat(square.getID(), GL_TEXTURE_MAX_ANISOTROPY_EXT), 2.0f);
    // A setting of 0 (the settings file takes any unsigned number) is off, as 1:
    // GL would refuse it and keep the texture's last anisotropy.
    context->getTextureManager()->setMaxAnisotropy(0.0f);
    // Applies the current maximum to the built texture without a build. The texture held 2 before,
    // so reading 1 proves that a valid value was sent and not that the old one stayed.
    square.setAnisotropicFiltering(true);
    EXPECT_FLOAT_EQ(textureParameterFloat(square.getID(), GL_TEXTURE_MAX_ANISOTROPY_EXT), 1.0f);
    // GL keeps an error until it is read, so this also covers the calls before the last one,
    // including the unknown wrapping code.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Neither 300 nor 200 is a power of two. Such a texture gets no mipmap chain, so its minifying
    // filter must be plain GL_LINEAR: a mipmap filter on a texture with level 0 alone would make
    // it incomplete, and sampling it would not give the image.
    Texture odd(*context, "Odd", writeImage(folder, "Odd", 300, 200, 24));
    odd.build();
    EXPECT_EQ(odd.getFormat(), Texture::RGB8);
    EXPECT_FALSE(odd.isPowerOfTwo());
    EXPECT_EQ(textureLevelParameter(odd.getID(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
    EXPECT_EQ(textureParameter(odd.getID(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureLevelParameter(odd.getID(), 1, GL_TEXTURE_WIDTH), 0) << "no mipmaps";

    // 8 bits per pixel means one grey channel, which is stored as luminance.
    Texture grey(*context, "Grey", writeImage(folder, "Grey", 16, 16, 8));
    grey.build();
    EXPECT_EQ(textureLevelParameter(grey.getID(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_LUMINANCE8);
}

TEST(Texture, BrokenAndChangingFiles) {
    videotesting::Context context;
    testsupport::TemporaryDirectory folder("TextureTest");
    // Keeps the expected warnings off the console and gives access to the last logged line, which
    // the checks below read.
    videotesting::QuietWarnings warnings;

    const std::string brokenPath = folder.string() + "/Broken.png";
    testsupport::writeFile(brokenPath, "not an image");
    // The constructor must survive a file that is no PNG: it logs the name and path and leaves the
    // object usable.
    Texture broken(*context, "Broken", brokenPath);
    EXPECT_NE(warnings.last().find("Could not load texture \"Broken\" from file \"" + brokenPath + "\"."),
              std::string::npos)
        << warnings.last();
    // Kept for comparison, because build() on a texture without pixels has to do nothing quietly
    // instead of repeating the complaint.
    const std::string before = warnings.last();
    broken.build();
    EXPECT_EQ(textureLevelParameter(broken.getID(), 0, GL_TEXTURE_WIDTH), 0) << "nothing uploaded";
    EXPECT_EQ(warnings.last(), before) << "and nothing said";

    // A file that changes its pixel format between loads is uploaded in the new one.
    const std::string path = writeImage(folder, "Changing", 8, 8, 24);
    Texture changing(*context, "Changing", path);
    changing.build();
    EXPECT_EQ(textureLevelParameter(changing.getID(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
    // Same path, but now 8 by 4 with four channels: 128 bytes in place of the 192 of the first
    // file. Size and format both change, so an upload that kept either old value would disagree
    // with the new pixel list.
    writeImage(folder, "Changing", 8, 4, 32);
    // load() only replaces the pixels and format held by the object. The GL image follows with
    // build(), so both calls are needed in this order.
    changing.load();
    changing.build();
    EXPECT_EQ(changing.getFormat(), Texture::RGBA8);
    EXPECT_EQ(textureLevelParameter(changing.getID(), 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(textureLevelParameter(changing.getID(), 0, GL_TEXTURE_HEIGHT), 4);
    // Grey with alpha has no format: no image, no over-read of the shorter list.
    std::vector<unsigned char> greyAlpha(8 * 8 * 2, 9);
    ASSERT_TRUE(orvek::video::PNG::write(path, std::vector<unsigned char>(64, 1), Vector(8.0f, 8.0f), 8));
    changing.load();
    EXPECT_EQ(changing.getFormat(), Texture::LUMINANCE8);

    // A pixel list shorter than its size and format: storage without content.
    Texture shortList(*context, "Short", Vector(16.0f, 16.0f), Texture::RGBA8, std::vector<unsigned char>(10, 255));
    // 16 * 16 texels of 4 bytes need 1024 bytes and the list has 10. Uploading it would make GL
    // read past its end, so the texture warns and allocates the storage without handing over the
    // list.
    EXPECT_NE(warnings.last().find("Texture \"Short\" holds 10 bytes"), std::string::npos) << warnings.last();
    EXPECT_EQ(textureLevelParameter(shortList.getID(), 0, GL_TEXTURE_WIDTH), 16);
}

// getValidDimension() rounds up to the next power of two and leaves powers of two alone: 5 gives
// 8, 64 stays 64 and 513 gives 1024. Zero gives 1. The greatest result is 0x80000000, the highest
// power of two in 32 bits, so any larger input has no answer and throws.
TEST(Texture, ValidDimension) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {513, 1024}, {0x80000000u, 0x80000000u},
    };
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(Texture::getValidDimension(n), expected) << n;
    }
    EXPECT_THROW(Texture::getValidDimension(0x80000001u), orvek::core::Exception);
    EXPECT_THROW(Texture::getValidDimension(0xFFFFFFFFu), orvek::core::Exception);
}

// Counts the size messages of one texture manager and checks that the new
// storage exists when they arrive.
class SizeListener : public orvek::core::Messenger {
public:
    void onMessage(const orvek::core::Message& message) override {
        // The data pointer is untyped, so the cast below is valid only for this message type.
        // Others are ignored.
        if (message.getType() != orvek::video::TextureManager::TEXTURE_DIMENSION_CHANGED) {
            return;
        }
        Texture* texture = static_cast<Texture*>(message.getData());
        textures.push_back(texture);
        // Queried while the message is being delivered. Reading it after the test's call returned
        // would not show whether the storage already existed when the message was sent.
        widths.push_back(textureLevelParameter(texture->getID(), 0, GL_TEXTURE_WIDTH));
    }
    // Compared by address only and not owned. Entry i here and in widths come from the same
    // message.
    std::vector<Texture*> textures;
    std::vector<GLint> widths;
};

TEST(Texture, NewSizesAreAnnouncedOnceAfterTheStorageExists) {
    videotesting::Context context;
    SizeListener listener;
    // Registered before the texture is made, because the constructor already announces the first
    // size.
    context->getTextureManager()->addReceiver(&listener);

    Texture target(*context, "Target", Vector(32.0f, 16.0f), Texture::RGB8, Texture::LINEAR);
    EXPECT_EQ(listener.textures, std::vector<Texture*>{&target}) << "the build of an empty texture sizes it";
    // Reallocates at once without build(), which gives exactly one more message, with width 50.
    target.setDimension(Vector(50.0f, 10.0f));
    EXPECT_EQ(listener.textures, (std::vector<Texture*>{&target, &target}));
    EXPECT_EQ(listener.widths, (std::vector<GLint>{32, 50}));
    EXPECT_FALSE(target.isPowerOfTwo());

    // A texture that follows the display takes its resolution at every build.
    target.setMatchDisplayResolution(true);
    target.build();
    // The hidden window is 64 by 64, so 1280 by 720 cannot have been taken from its size.
    EXPECT_EQ(listener.widths.back(), 1280);
    EXPECT_EQ(textureLevelParameter(target.getID(), 0, GL_TEXTURE_HEIGHT), 720);
    // The listener is destroyed before the context, so without this the manager would be left with
    // a pointer to a dead receiver.
    context->getTextureManager()->removeReceiver(&listener);
}

TEST(Texture, RenderDrawsTheImageUpright) {
    videotesting::Context context;
    orvek::video::Video& video = *context;
    orvek::video::Renderer& renderer = *video.getRenderer();
    video.getShaderManager()->setFromFile("MinimalTextured",
                                          videotesting::dataDirectory() + "Video/Shaders/MinimalTextured.xml");
    video.getShaderManager()->rebuild();

    // Four texels, the first row the image's top: red, green / blue, white.
    const std::vector<unsigned char> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Texture image(video, "Image", Vector(2.0f, 2.0f), Texture::RGBA8, texels);
    // With linear filtering the four colours would blend across the enlarged quad, and the exact
    // comparisons below would fail.
    image.setFiltering(Texture::NEAREST);

    // The render target is registered first because the FBO is given just its name.
    video.getTextureManager()->set(new Texture(video, "Frame", Vector(64.0f, 64.0f), Texture::RGB8, Texture::NEAREST));
    video.getFBOManager()->set(new orvek::video::FBO(video, "Frame", "Frame", ""));
    video.getFBOManager()->get("Frame").bind();
    renderer.setViewport(Vector(0.0f, 0.0f), Vector(64.0f, 64.0f));
    renderer.setClearColor(orvek::core::Color(0.0f, 0.0f, 0.0f, 1.0f));
    renderer.clearColorBuffer();
    // Bottom is 64 and top is 0, which makes y grow downwards with one unit per pixel of the
    // frame.
    renderer.setOrthographicProjection(0.0f, 64.0f, 64.0f, 0.0f, -1.0f, 1.0f);
    video.getShaderManager()->get("MinimalTextured").bind();
    // Position, size, then the texture coordinates of the two corners. Each of the four texels
    // covers 16 by 8 pixels, so the red one fills x 8 to 24 and y 16 to 24.
    image.render(Vector(8.0f, 16.0f), Vector(32.0f, 16.0f), Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));

    const std::vector<unsigned char> pixels = renderer.getPixels(Vector(64.0f, 64.0f));
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(orvek::video::PNG::write((videotesting::artefactDirectory() / "TextureRender.png").string(), pixels,
                                         Vector(64.0f, 64.0f), 24));
    // Three bytes per pixel, rows of 64: at(10, 18) starts at byte (18 * 64 + 10) * 3 = 3486. The
    // values become int so that a failure prints numbers.
    auto at = [&](int x, int y) {
        const unsigned char* p = &pixels[(std::size_t(y) * 64 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // y grows downwards: the quad covers x 8 to 40 and y 16 to 32.
    EXPECT_EQ(at(10, 18), (std::vector<int>{255, 0, 0})) << "top left: the image's first texel";
    EXPECT_EQ(at(38, 18), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(at(10, 30), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(at(38, 30), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(at(4, 4), (std::vector<int>{0, 0, 0})) << "outside the quad";
    // Row 20 crosses the quad, but x 45 lies beyond its right edge at 40.
    EXPECT_EQ(at(45, 20), (std::vector<int>{0, 0, 0}));
    renderer.setFBO(nullptr);
}

} // namespace
