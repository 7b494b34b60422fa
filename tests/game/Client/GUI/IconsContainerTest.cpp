// Rows of icons over the real client GUI root: counts, colours, the caption
// rule and the squeezing arithmetic.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Alignment.h"
#include "engine/Core/Color.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/GUI/IconsContainer.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"

namespace {

using clientguitesting::Shell;
using orvek::core::Color;
using orvek::core::Vector;
using tarsune::client::gui::IconsContainer;

class IconsContainerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new Shell();
        shell->create();
        // The cut-down loader decodes the pictures on its thread; they are
        // made into GL textures here, on the main thread.
        shell->video->getTextureManager()->rebuild();
    }
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
    }
    static Shell* shell;
};

Shell* IconsContainerTest::shell = nullptr;

TEST_F(IconsContainerTest, SpacingRule) {
    EXPECT_NEAR(IconsContainer::getIconOffset(10, 18, 100), 18.0 - 80.0 / 9.0, 1e-9);
    EXPECT_NEAR(IconsContainer::getIconOffset(10, 18, 100), 9.11, 0.005);
    EXPECT_EQ(IconsContainer::getIconOffset(5, 18, 100), 18.0);
    EXPECT_EQ(IconsContainer::getIconOffset(1, 18, 5), 18.0);
    EXPECT_EQ(IconsContainer::getIconOffset(0, 18, 0), 18.0);
}

TEST_F(IconsContainerTest, CountsColoursCaptionsAndPlaces) {
    const std::string food = "Resources/FoodColonist";
    IconsContainer* row = new IconsContainer(*shell->gui);
    shell->gui->getMenuScreen()->addChild(row);
    row->setPosition(Vector(40.0f, 40.0f));
    row->setDimension(Vector(204.0f, 24.0f));

    // Halves round away from zero; negative counts are red.
    row->refresh(2.5, food, "");
    ASSERT_EQ(row->getIcons().size(), 3u);
    EXPECT_EQ(row->getLabel()->getCaption().toString(), "3");
    EXPECT_EQ(row->getIcons()[0]->getColor(), Color::WHITE);
    row->refresh(-2.5, food, "");
    ASSERT_EQ(row->getIcons().size(), 3u);
    EXPECT_EQ(row->getLabel()->getCaption().toString(), "-3");
    for (orvek::gui::Image* icon : row->getIcons()) {
        EXPECT_EQ(icon->getColor(), Color::RED);
    }
    // The caption follows the icons: 4 right of the last one.
    orvek::gui::Image* last = row->getIcons().back();
    EXPECT_EQ(row->getLabel()->getPosition().getX(), last->getPosition().getX() + last->getDimension().getX() + 4.0f);
    row->refresh(0.0, food, "");
    EXPECT_TRUE(row->getIcons().empty());
    EXPECT_EQ(row->getLabel()->getPosition().getX(), 4.0f);

    // A maximum caps the icons and the caption counts against it.
    row->setIconsMax(5);
    row->refresh(7.0, food, "");
    EXPECT_EQ(row->getIcons().size(), 5u);
    EXPECT_EQ(row->getLabel()->getCaption().toString(), "5/5");
    row->refresh(3.0);
    EXPECT_EQ(row->getIcons().size(), 3u);
    EXPECT_EQ(row->getLabel()->getCaption().toString(), "3/5");
    row->refresh(3.0, food, "Farmers");
    EXPECT_EQ(row->getLabel()->getCaption().toString(), "Farmers");

    // Kinds of icon in order; a kind of count 0 adds none.
    row->setIconsMax(-1);
    row->refresh(4.0,
                 {{Color::GREEN, 2, food}, {Color::BLUE, 0, food}, {Color::YELLOW, -1, food}}, "");
    ASSERT_EQ(row->getIcons().size(), 3u);
    EXPECT_EQ(row->getIcons()[1]->getColor(), Color::GREEN);
    EXPECT_EQ(row->getIcons()[2]->getColor(), Color::RED);
    EXPECT_EQ(row->getLabel()->getCaption().toString(), "4");

    // Ten icons squeezed into 100 pixels: 9.11 apart, the last at 82.
    row->setCaptionAlignment(orvek::core::Alignment::CENTER);
    row->setDimension(Vector(104.0f, 24.0f));
    row->refresh(10.0, food, "");
    ASSERT_EQ(row->getIcons().size(), 10u);
    EXPECT_NEAR(row->getIconOffset(), 9.111, 0.001);
    EXPECT_EQ(row->getIcons().back()->getPosition().getX(), 82.0f);
    EXPECT_EQ(row->getIcons()[1]->getPosition().getX(), 9.0f);
    row->refresh(5.0);
    EXPECT_EQ(row->getIconOffset(), 18.0);

    // No width left beside a long caption: the icons keep their step.
    row->setCaptionAlignment(orvek::core::Alignment::CENTER_RIGHT);
    row->setDimension(Vector(40.0f, 24.0f));
    row->refresh(4.0, food, "A caption far wider than the row");
    EXPECT_EQ(row->getIconOffset(), 18.0);

    // What a player sees: a roomy row and a squeezed one.
    row->setDimension(Vector(204.0f, 24.0f));
    row->setIconsMax(6);
    row->refresh(4.0, "Resources/MineralsColonist", "");
    IconsContainer* squeezed = new IconsContainer(*shell->gui);
    shell->gui->getMenuScreen()->addChild(squeezed);
    squeezed->setPosition(Vector(40.0f, 80.0f));
    squeezed->setDimension(Vector(120.0f, 24.0f));
    squeezed->setIconsMax(12);
    squeezed->refresh(12.0, "Resources/ResearchColonist", "");
    EXPECT_LT(squeezed->getIconOffset(), 18.0);
    shell->frames(3, 16);
    shell->screenshot("IconRows");
}

} // namespace
