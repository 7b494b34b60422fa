#include "engine/GUI/Pane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Headline.h"
#include "engine/GUI/Screen.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Text.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Vector;
using guitesting::GLTestbed;

struct Pixel {
    int red;
    int green;
    int blue;
};

// The offscreen frame the GUI drew last, as RGB rows with the top row first.
std::vector<unsigned char> frame(orvek::video::Video& video) {
    orvek::video::Display& display = *video.getDisplay();
    orvek::video::Renderer& renderer = *video.getRenderer();
    orvek::video::FBO* previous = renderer.getFBO();
    renderer.setFBO(&display.getFBO());
    std::vector<unsigned char> pixels = renderer.getPixels(display.getResolution());
    renderer.setFBO(previous);
    return pixels;
}

Pixel at(const std::vector<unsigned char>& pixels, int width, int x, int y) {
    const std::size_t index = (static_cast<std::size_t>(y) * width + x) * 3;
    return {pixels[index], pixels[index + 1], pixels[index + 2]};
}

TEST(Pane, AScreenWithAPaneAndAHeadlineIsDrawnWithTheSkin) {
    GLTestbed bed(320, 200);
    auto* screen = new orvek::gui::Screen(*bed.gui);
    bed.gui->addChild(screen);
    screen->addChild(bed.gui->getFactory().createPane(Vector(20.0f, 20.0f), Vector(200.0f, 150.0f), nullptr));
    screen->addChild(bed.gui->getFactory().createHeadline(Vector(40.0f, 40.0f), Vector(160.0f, 30.0f),
                                                          orvek::video::Text("Tarsune")));
    bed.gui->runFrame();
    bed.now += 16;
    bed.gui->runFrame();

    const std::vector<unsigned char> pixels = frame(*bed.video);
    const std::filesystem::path artefact = videotesting::artefactDirectory().parent_path() / "GUI";
    std::filesystem::create_directories(artefact);
    EXPECT_TRUE(bed.video->getDisplay()->capturePNG((artefact / "PaneAndHeadline.png").string()));

    // Outside every widget: the cleared black.
    const Pixel outside = at(pixels, 320, 300, 190);
    EXPECT_LT(outside.red + outside.green + outside.blue, 30);
    // The pane's fill (28, 36, 52) in its lower part, its light border near its edge.
    const Pixel fill = at(pixels, 320, 120, 150);
    EXPECT_NEAR(fill.red, 28, 6);
    EXPECT_NEAR(fill.green, 36, 6);
    EXPECT_NEAR(fill.blue, 52, 6);
    // The border lies two pixels inside the box, the frame outside it.
    const Pixel border = at(pixels, 320, 120, 20 + 150 - 2);
    EXPECT_GT(border.blue, 120);
    // The headline's fill is bluer than the pane's, and its caption is white text in the middle.
    const Pixel headlineFill = at(pixels, 320, 48, 64);
    EXPECT_GT(headlineFill.blue, 90);
    int bright = 0;
    for (int y = 44; y < 66; ++y) {
        for (int x = 90; x < 150; ++x) {
            const Pixel p = at(pixels, 320, x, y);
            bright += p.red > 200 && p.green > 200 && p.blue > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 20);
    // The caption's bright pixels are centred in the headline's box (40, 40)
    // to (200, 70), not shifted by the skin's margins.
    int left = 320, right = -1, top = 200, bottom = -1;
    for (int y = 40; y < 70; ++y) {
        for (int x = 40; x < 200; ++x) {
            const Pixel p = at(pixels, 320, x, y);
            if (p.red > 200 && p.green > 200 && p.blue > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, 120.0, 3.0) << left << " to " << right;
    EXPECT_NEAR((top + bottom) / 2.0, 55.0, 3.0) << top << " to " << bottom;
}

} // namespace
