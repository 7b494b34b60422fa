/*
 * Checks how a Surface builds nine textured quads around a rectangle and when it builds them
 * again. Margins push the outer edges beyond the rectangle, and deltas place the inner cuts.
 * refresh fills the vertex and texture coordinate arrays; render draws them through the test bed's
 * painter, whose recorded calls the tests read back. A new dimension marks the geometry as
 * modified until the next render, while a new texture name leaves the coordinates alone.
 */
#include "engine/GUI/Surface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/GUI/MessageType.h"
#include "tests/engine/GUI/GUITesting.h"

namespace {

using orvek::core::Vector;
using orvek::gui::Surface;
using guitesting::MessageLog;
using guitesting::Testbed;

// The quad of row r and column c (each 0 to 2): x from, y from, x to, y to.
std::vector<float> quad(const std::vector<float>& pairs, int row, int column) {
    // Quads lie row by row, each with four pairs or 8 floats: row 2, column 2 starts at (2 * 3 +
    // 2) * 8 = 64.
    const std::size_t at = static_cast<std::size_t>((row * 3 + column) * 8);
    // The first and third pairs are opposite corners, enough to describe the quad.
    return {pairs[at], pairs[at + 1], pairs[at + 4], pairs[at + 5]};
}

class SurfaceTest : public ::testing::Test {
protected:
    Testbed bed;
};

TEST_F(SurfaceTest, NineQuadsFromTheMarginsTheDeltasAndTheTextureSize) {
    // "pane.background" gives margins 4 and deltas 12; its texture is 64 by 64.
    Surface surface(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 40.0f), "pane.background");
    surface.refresh();
    const std::vector<float>& xy = surface.getVertices();
    const std::vector<float>& uv = surface.getTextureCoordinates();
    ASSERT_EQ(xy.size(), 72u);
    ASSERT_EQ(uv.size(), 72u);
    // Along x the edges are 0 - 4 = -4, 12, 100 - 12 = 88 and 100 + 4 = 104; along y the last two
    // are 40 - 12 = 28 and 40 + 4 = 44.
    EXPECT_EQ(quad(xy, 0, 0), (std::vector<float>{-4.0f, -4.0f, 12.0f, 12.0f}));
    EXPECT_EQ(quad(xy, 1, 1), (std::vector<float>{12.0f, 12.0f, 88.0f, 28.0f}));
    EXPECT_EQ(quad(xy, 2, 2), (std::vector<float>{88.0f, 28.0f, 104.0f, 44.0f}));
    // The corner quad is 4 + 12 = 16 units wide, and 16 / 64 = 0.25, so corners are drawn at the
    // texture's own scale.
    EXPECT_EQ(quad(uv, 0, 0), (std::vector<float>{0.0f, 0.0f, 0.25f, 0.25f}));
    EXPECT_EQ(quad(uv, 1, 1), (std::vector<float>{0.25f, 0.25f, 0.75f, 0.75f}));
    EXPECT_EQ(quad(uv, 2, 2), (std::vector<float>{0.75f, 0.75f, 1.0f, 1.0f}));
    // Each quad runs (from, from), (from, to), (to, to), (to, from).
    EXPECT_EQ(std::vector<float>(xy.begin(), xy.begin() + 8),
              (std::vector<float>{-4.0f, -4.0f, -4.0f, 12.0f, 12.0f, 12.0f, 12.0f, -4.0f}));
}

TEST_F(SurfaceTest, ATypeWithOnlyATextureTakesTheDefaultMeasures) {
    Surface surface(*bed.gui, Vector(0.0f, 0.0f), Vector(10.0f, 10.0f), "highlight");
    EXPECT_EQ(surface.getTexture(), "GUI/Highlight");
    EXPECT_EQ(surface.getMargin().getMinCorner(), Vector(4.0f, 4.0f, 0.0f, 1.0f));
    EXPECT_EQ(surface.getMargin().getMaxCorner(), Vector(4.0f, 4.0f, 0.0f, 1.0f));
    surface.refresh();
    // A side of 10 is shorter than two deltas of 12, and the cuts are not clamped: the middle quad
    // runs backwards from 12 to 10 - 12 = -2.
    EXPECT_EQ(quad(surface.getVertices(), 1, 1), (std::vector<float>{12.0f, 12.0f, -2.0f, -2.0f}));
    // "bar.background" sets its deltas to 8.
    Surface bar(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 40.0f), "bar.background");
    bar.refresh();
    EXPECT_EQ(quad(bar.getVertices(), 0, 0), (std::vector<float>{-4.0f, -4.0f, 8.0f, 8.0f}));
}

TEST_F(SurfaceTest, ATypeWithoutTextureOrWithoutSkinFails) {
    EXPECT_THROW(Surface(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), "pane"), orvek::core::Exception);
    // The type is a valid one in the next check, so the missing skin alone has to cause the
    // exception.
    bed.skin.reset();
    EXPECT_THROW(Surface(*bed.gui, Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), "pane.background"),
                 orvek::core::Exception);
}

TEST_F(SurfaceTest, TheSameDimensionChangesNothingAndAnotherOneRebuildsAtTheNextDraw) {
    auto* surface = new Surface(*bed.gui, Vector(20.0f, 30.0f), Vector(100.0f, 40.0f), "pane.background");
    bed.gui->addChild(surface);
    // The first draw builds the geometry and clears the modified flag, the starting point for the
    // checks that follow.
    surface->render();
    EXPECT_FALSE(surface->isGeometryModified());
    MessageLog log;
    // Attached after the first draw, so the log holds just what the two setDimension calls send.
    surface->addReceiver(&log);
    surface->setDimension(Vector(100.0f, 40.0f));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(surface->isGeometryModified());
    surface->setDimension(Vector(200.0f, 40.0f));
    EXPECT_EQ(log.types(), (std::vector<unsigned int>{orvek::gui::MessageType::DIMENSION_CHANGED}));
    EXPECT_TRUE(surface->isGeometryModified());
    surface->render();
    const auto draws = bed.painter->only("drawQuads");
    ASSERT_EQ(draws.size(), 2u);
    // The position is passed as the first two numbers, apart from the vertices, which stay
    // relative to the surface.
    EXPECT_EQ(draws[1].numbers[0], 20.0f);
    EXPECT_EQ(draws[1].numbers[1], 30.0f);
    // Position pair first, then the right column of the top row ends at 200 + 4.
    EXPECT_EQ(draws[1].numbers[2 + 2 * 8 + 4], 204.0f);
}

TEST_F(SurfaceTest, AnotherTextureKeepsTheTextureCoordinates) {
    // "GUI/Bar" would give other coordinates only after a rebuild.
    Surface surface(*bed.gui, Vector(0.0f, 0.0f), Vector(100.0f, 40.0f), "pane.background");
    surface.render();
    const std::vector<float> before = surface.getTextureCoordinates();
    surface.setTexture("GUI/Bar");
    surface.render();
    EXPECT_EQ(surface.getTextureCoordinates(), before);
    EXPECT_EQ(bed.painter->only("drawQuads").back().text, "GUI/Bar");
}

TEST_F(SurfaceTest, TheColourIsDrawnWithTheEffectiveOpacity) {
    auto* surface = new Surface(*bed.gui, Vector(0.0f, 0.0f), Vector(10.0f, 10.0f), "pane.background");
    bed.gui->addChild(surface);
    surface->setColor(orvek::core::Color(1.0f, 0.5f, 0.25f, 0.5f));
    surface->setBlendFactor(0.5);
    surface->render();
    const orvek::core::Color drawn = bed.painter->only("drawQuads").back().color;
    EXPECT_FLOAT_EQ(drawn.getRed(), 1.0f);
    EXPECT_FLOAT_EQ(drawn.getGreen(), 0.5f);
    EXPECT_FLOAT_EQ(drawn.getBlue(), 0.25f);
    // The colour's alpha times the blend factor: 0.5 * 0.5 = 0.25. Red, green and blue are not
    // scaled.
    EXPECT_FLOAT_EQ(drawn.getAlpha(), 0.25f);
}

TEST_F(SurfaceTest, ACloneDrawsTheSameWithoutARebuild) {
    Surface surface(*bed.gui, Vector(5.0f, 6.0f), Vector(100.0f, 40.0f), "pane.background");
    surface.render();
    // clone hands ownership to the caller through a base pointer, hence the cast.
    std::unique_ptr<Surface> copy(static_cast<Surface*>(surface.clone()));
    EXPECT_FALSE(copy->isGeometryModified());
    copy->render();
    const auto draws = bed.painter->only("drawQuads");
    ASSERT_EQ(draws.size(), 2u);
    // The numbers hold position and vertices, so equality shows that the built geometry was copied
    // too.
    EXPECT_EQ(draws[0].numbers, draws[1].numbers);
    EXPECT_EQ(draws[0].text, draws[1].text);
}

TEST_F(SurfaceTest, AnUnknownTextureFailsAtTheFirstDraw) {
    Surface surface(*bed.gui, Vector(0.0f, 0.0f), Vector(10.0f, 10.0f), "pane.background");
    surface.setTexture("GUI/Nothing");
    surface.setDimension(Vector(20.0f, 20.0f));
    // Both setters have to accept the unknown name without throwing; an exception from them would
    // escape this check and fail the test.
    EXPECT_THROW(surface.render(), orvek::core::Exception);
}

} // namespace
