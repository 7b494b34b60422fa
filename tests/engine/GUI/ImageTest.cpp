/*
 * Tests an image component from its size to its pixels: automatic sizing from the texture, texture
 * coordinates for each transformation code, failure on an unknown texture and the drawn result.
 * The fixture registers two plain textures, 64 by 32 and 20 by 20, whose proportions give the
 * expected numbers. Most tests only query an unattached image, since getDimension and the
 * coordinate getters bring it up to date by themselves. The last one adds images to the root,
 * draws a frame and samples single pixels.
 */
#include "engine/GUI/Image.h"

#include <memory>

#include "engine/Core/Exception.h"
#include "engine/Video/Texture.h"
#include "tests/engine/GUI/WidgetTesting.h"

namespace {

using orvek::gui::Image;
using widgettesting::v;

class ImageTest : public widgettesting::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Twice as wide as high, so that a size completed from the wrong edge gives a wrong
        // number.
        addTexture("Test/Wide", 64, 32, 255, 255, 255);
        addTexture("Test/Square", 20, 20, 255, 255, 255);
    }
    // The image is not added to the root, so it stays owned by the caller and ends with the test.
    std::unique_ptr<Image> make(const orvek::core::Vector& dimension, const std::string& texture) {
        return std::make_unique<Image>(root(), v(0.0f, 0.0f), dimension, texture);
    }
};


TEST_F(ImageTest, AutoSizeCompletesTheRequestedSizeFromTheTexture) {
    struct Case {
        const char* name;
        orvek::core::Vector minimum;
        orvek::core::Vector maximum;
        orvek::core::Vector expected;
    };
    // A missing edge is derived from the 2:1 texture: width 100 gives height 50, and width 33
    // gives 16.5, rounded to 17. With both edges asked the proportions are ignored. In the sixth
    // case the maximum first lowers 100 to 50, and the height of 25 follows from that.
    const std::vector<Case> cases = {
        {"the texture's size", v(0.0f, 0.0f), v(0.0f, 0.0f), v(64.0f, 32.0f)},
        {"width asked", v(100.0f, 0.0f), v(0.0f, 0.0f), v(100.0f, 50.0f)},
        {"height asked", v(0.0f, 16.0f), v(0.0f, 0.0f), v(32.0f, 16.0f)},
        {"both asked", v(10.0f, 70.0f), v(0.0f, 0.0f), v(10.0f, 70.0f)},
        {"width asked, rounded", v(33.0f, 0.0f), v(0.0f, 0.0f), v(33.0f, 17.0f)},
        {"the maximum lowers the request", v(100.0f, 0.0f), v(50.0f, 0.0f), v(50.0f, 25.0f)},
        // The maximum is not applied again to a size taken from the texture.
        {"no request under a maximum", v(0.0f, 0.0f), v(40.0f, 0.0f), v(64.0f, 32.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Image> image = make(orvek::core::Vector(), "Test/Wide");
        EXPECT_TRUE(image->isAutoSize());
        image->setMinDimension(c.minimum);
        image->setMaxDimension(c.maximum);
        // The limits were set after construction, so this call has to work out the size with both
        // of them in place.
        EXPECT_EQ(image->getDimension(), c.expected);
    }

    // A zero dimension other than (0, 0, 0, 1) does not switch auto size on.
    std::unique_ptr<Image> fixed = make(orvek::core::Vector(0.0f, 0.0f, 0.0f, 0.0f), "Test/Wide");
    // The fourth component decides: the same zeros with a 1 there, as a default Vector has, do
    // switch auto size on.
    EXPECT_FALSE(fixed->isAutoSize());
    // An auto-sized image follows a new texture at its next modification step.
    std::unique_ptr<Image> follows = make(orvek::core::Vector(), "Test/Wide");
    EXPECT_EQ(follows->getDimension(), v(64.0f, 32.0f));
    follows->setTexture("Test/Square");
    EXPECT_EQ(follows->getDimension(), v(20.0f, 20.0f));
    follows->setTexture("");
    EXPECT_EQ(follows->getTexture(), nullptr);
    EXPECT_EQ(follows->getDimension(), v(0.0f, 0.0f)) << "without a texture the request is the result";
}

TEST_F(ImageTest, TextureCoordinatesOfEveryTransformation) {
    std::unique_ptr<Image> image = make(v(40.0f, 20.0f), "Test/Square");
    EXPECT_EQ(image->getVertices(), (std::vector<float>{0, 0, 0, 20, 40, 20, 40, 0}));
    struct Case {
        unsigned int code;
        std::vector<float> coordinates;
    };
    // Corners (0, 0), (0, h), (w, h), (w, 0); u and v are 1 while scaling.
    const std::vector<Case> cases = {
        {0, {0, 0, 0, 1, 1, 1, 1, 0}}, {1, {1, 0, 1, 1, 0, 1, 0, 0}}, {2, {0, 1, 0, 0, 1, 0, 1, 1}},
        {3, {0, 1, 1, 1, 1, 0, 0, 0}}, {4, {1, 1, 1, 0, 0, 0, 0, 1}}, {5, {1, 0, 0, 0, 0, 1, 1, 1}},
        {6, {}},                       {99, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        image->setTransformation(c.code);
        // Set twice on purpose. If codes were combined, mirroring with code 1 twice would give the
        // upright coordinates of code 0 again, and the quarter turn of code 3 would become a half
        // turn.
        image->setTransformation(c.code);
        EXPECT_EQ(image->getTextureCoordinates(), c.coordinates) << "the code replaces the previous one";
    }
    // Unknown codes draw nothing rather than a quad without coordinates.
    image->setTransformation(7);
    // Passes if it returns normally; the image has a texture here but no coordinates to draw it
    // with.
    image->render();

    // Without scaling the texture keeps its pixel size: u = 40 / 20, v = 20 / 20.
    image->setTransformation(0);
    image->setScaleTextureToDimension(false);
    EXPECT_EQ(image->getTextureCoordinates(), (std::vector<float>{0, 0, 0, 1, 2, 1, 2, 0}));
    // A box smaller than the texture shows only part of it: u = 10 / 20 = 0.5 and v = 5 / 20 =
    // 0.25.
    image->setDimension(v(10.0f, 5.0f));
    EXPECT_EQ(image->getTextureCoordinates(), (std::vector<float>{0, 0, 0, 0.25f, 0.5f, 0.25f, 0.5f, 0}));
    EXPECT_EQ(image->getVertices(), (std::vector<float>{0, 0, 0, 5, 10, 5, 10, 0}));
}

TEST_F(ImageTest, UnknownTextureKeepsThePicture) {
    EXPECT_THROW(make(v(10.0f, 10.0f), "Test/Missing"), orvek::core::Exception);
    std::unique_ptr<Image> image = make(v(10.0f, 10.0f), "Test/Square");
    // Remembered so that the failed change can be shown to leave the very same texture object in
    // place.
    orvek::video::Texture* before = image->getTexture();
    EXPECT_THROW(image->setTexture("Test/Missing"), orvek::core::Exception);
    EXPECT_EQ(image->getTexture(), before);
}

TEST_F(ImageTest, DrawsTintedFadedAndTurned) {
    // A texture whose left half is red and right half green.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 2; ++y) {
        // One row of two RGBA pixels, red then green; two equal rows fill the 2 by 2 texture.
        pixels.insert(pixels.end(), {255, 0, 0, 255, 0, 255, 0, 255});
    }
    videoModule().getTextureManager()->set(new orvek::video::Texture(
        videoModule(), "Test/Halves", v(2.0f, 2.0f), orvek::video::Texture::RGBA8, pixels));
    // Two texels are stretched over 40 pixels, and linear filtering would blend red and green
    // between their centres. Nearest filtering keeps each half in one pure colour.
    videoModule().getTextureManager()->get("Test/Halves").setFiltering(orvek::video::Texture::NEAREST);

    Image* upright = new Image(root(), v(10.0f, 10.0f), v(40.0f, 40.0f), "Test/Halves");
    Image* mirrored = new Image(root(), v(60.0f, 10.0f), v(40.0f, 40.0f), "Test/Halves");
    mirrored->setTransformation(Image::MIRROR_HORIZONTAL);
    Image* faded = new Image(root(), v(110.0f, 10.0f), v(40.0f, 40.0f), "Test/Square");
    faded->setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, 0.5f));
    faded->setBlendFactor(0.5);
    Image* empty = new Image(root(), v(160.0f, 10.0f), v(40.0f, 40.0f), "");
    for (Image* image : {upright, mirrored, faded, empty}) {
        root().addChild(image);
    }
    // Delivers the messages queued by adding the images before the frame is drawn.
    root().sendQueuedMessages();
    const std::vector<unsigned char> frame = draw();
    // The upright image spans x from 10 to 50 with its colour border at 30, so 15 and 45 fall well
    // inside the two halves. The mirrored one spans 60 to 100 and is sampled in the same way at 65
    // and 95.
    EXPECT_EQ(pixel(frame, 15, 30), (std::vector<unsigned char>{255, 0, 0}));
    EXPECT_EQ(pixel(frame, 45, 30), (std::vector<unsigned char>{0, 255, 0}));
    EXPECT_EQ(pixel(frame, 65, 30), (std::vector<unsigned char>{0, 255, 0})) << "mirrored";
    EXPECT_EQ(pixel(frame, 95, 30), (std::vector<unsigned char>{255, 0, 0})) << "mirrored";
    // Colour alpha 0.5 times blend factor 0.5: a quarter of white over black.
    const std::vector<unsigned char> quarter = pixel(frame, 130, 30);
    // 0.25 * 255 = 63.75, hence 64, with a tolerance of 2 for rounding in the blending.
    for (unsigned char channel : quarter) {
        EXPECT_NEAR(channel, 64, 2);
    }
    EXPECT_EQ(pixel(frame, 180, 30), (std::vector<unsigned char>{0, 0, 0})) << "no texture, no picture";
}

} // namespace
