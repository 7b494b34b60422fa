// The hints that colour their figures, drawn for real in a 1024 by 768
// window and saved for a person to look at: the top bar's stock hint shows
// the change per turn green when it gains or holds and red when it loses;
// the city statistics' pollution hint turns that round, so more pollution
// reads red and less green. The pixels of the hint's first coloured line
// tell which colour it was drawn in.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GUI/Label.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "game/Client/GUI/IconsContainer.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/StatisticsPanel.h"
#include "game/Client/GUI/World/TopBar.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"
#include "tests/support/Found.h"

namespace {

using orvek::core::Vector;
using tarsune::world::WorldMessage;

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

// What the first line of a hint drawn in green or red was drawn in.
enum class Ink { NONE, GREEN, RED, BOTH };

class HintColoursScreenShotTest : public worldmodestesting::WorldModesTest {
protected:
    bool drawsForReal() const override { return true; }

    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        // A building that takes pollution away: its line in the pollution
        // hint is negative.
        writeGame("Buildings/Scrubber.xml",
                  "<building cost=\"30\" upkeep=\"1\"><modifiers><modifier><effects>"
                  "<pollution add=\"-0.5\"/></effects></modifier></modifiers></building>");
        // A building that feeds more than a small city eats.
        writeGame("Buildings/Silo.xml",
                  "<building cost=\"30\" upkeep=\"1\"><modifiers><modifier><effects>"
                  "<foodPerTurn add=\"12\"/></effects></modifier></modifiers></building>");
    }

    void SetUp() override {
        WorldModesTest::SetUp();
        for (const char* name : {"Scrubber", "Silo"}) {
            language->set(std::string("Buildings/") + name, name);
            core->getLanguageManager()->set(std::string("Buildings/") + name, name);
        }
    }

    // Lays the component's hint out as the hint window does and shows it on
    // its own over the empty map, where nothing else is green or red; the
    // hint stays the component's.
    orvek::gui::Component& showHint(orvek::gui::Component& component) {
        orvek::gui::Component* hint = &testsupport::found(component.getHint(), "the component's hint");
        hint->setMaxDimension(Vector(250.0f, 0.0f));
        hint->setAutoSize(true);
        hint->setPosition(Vector(400.0f, 220.0f));
        hud().addChild(hint);
        hint->setVisible(true, false);
        hint->setBlendFactor(1.0);
        frames(2);
        return *hint;
    }
    void hideHint(orvek::gui::Component& hint) {
        hud().removeChild(&hint);
    }

    std::vector<unsigned char> shoot(const std::string& name) {
        gui->render();
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(Vector(float(WIDTH), float(HEIGHT)));
        EXPECT_TRUE(video->getDisplay()->capturePNG((clientguitesting::screenshotFolder() / name).string()));
        video->getRenderer()->setFBO(nullptr);
        return pixels;
    }

    static bool green(const unsigned char* p) { return p[1] > 110 && p[1] > p[0] + 60 && p[1] > p[2] + 60; }
    static bool red(const unsigned char* p) { return p[0] > 110 && p[0] > p[1] + 60 && p[0] > p[2] + 60; }

    // The ink of the topmost line of the shown hint that holds green or red
    // pixels: the rows from the first such row down to the next row without
    // any, inside the hint's box.
    static Ink firstColouredLine(const std::vector<unsigned char>& frame, orvek::gui::Component& hint) {
        const Vector at = hint.getAbsolutePosition();
        const Vector size = hint.getDimension();
        const int left = std::max(0, static_cast<int>(at.getX()));
        const int right = std::min(WIDTH, static_cast<int>(at.getX() + size.getX()));
        const int top = std::max(0, static_cast<int>(at.getY()));
        const int bottom = std::min(HEIGHT, static_cast<int>(at.getY() + size.getY()));
        bool inLine = false;
        unsigned int greens = 0;
        unsigned int reds = 0;
        for (int y = top; y < bottom; ++y) {
            unsigned int rowGreens = 0;
            unsigned int rowReds = 0;
            for (int x = left; x < right; ++x) {
                const unsigned char* p = &frame[(static_cast<std::size_t>(y) * WIDTH + x) * 3];
                rowGreens += green(p) ? 1 : 0;
                rowReds += red(p) ? 1 : 0;
            }
            if (rowGreens + rowReds > 0) {
                inLine = true;
                greens += rowGreens;
                reds += rowReds;
            } else if (inLine) {
                break;
            }
        }
        if (greens > 4 && reds > 4) {
            return Ink::BOTH;
        }
        return greens > 4 ? Ink::GREEN : (reds > 4 ? Ink::RED : Ink::NONE);
    }

    // Whether any pixel of the shown hint is of the ink.
    static bool hintHolds(const std::vector<unsigned char>& frame, orvek::gui::Component& hint, Ink ink) {
        const Vector at = hint.getAbsolutePosition();
        const Vector size = hint.getDimension();
        unsigned int count = 0;
        for (int y = std::max(0, int(at.getY())); y < std::min(HEIGHT, int(at.getY() + size.getY())); ++y) {
            for (int x = std::max(0, int(at.getX())); x < std::min(WIDTH, int(at.getX() + size.getX())); ++x) {
                const unsigned char* p = &frame[(static_cast<std::size_t>(y) * WIDTH + x) * 3];
                count += (ink == Ink::GREEN ? green(p) : red(p)) ? 1 : 0;
            }
        }
        return count > 4;
    }

    static std::string hintText(const orvek::gui::Component& component) {
        const auto* label = dynamic_cast<const orvek::gui::Label*>(component.getHint());
        return label != nullptr ? label->getCaption().toString() : std::string();
    }
};

TEST_F(HintColoursScreenShotTest, TheStockHintShowsTheChangePerTurnGreenWhenItHoldsOrGainsAndRedWhenItLoses) {
    tarsune::client::gui::world::TopBar::ResourcesContainer& stocks = *hud().getTopBar()->getResourcesContainer();
    orvek::gui::Label& food = *stocks.getFoodLabel();
    struct Case {
        const char* name;
        unsigned int workers;
        bool silo;
        Ink expected;
    };
    // Without a city nothing changes (+0.0, green); a city of workers eats
    // what it does not grow; with a silo it has more than it eats.
    const Case cases[] = {
        {"HintStockHeld", 0, false, Ink::GREEN},
        {"HintStockLosing", 4, false, Ink::RED},
        {"HintStockGaining", 4, true, Ink::GREEN},
    };
    tarsune::world::City* city = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.workers > 0) {
            if (city == nullptr) {
                city = &addCity(6, 6, *human);
            }
            city->setPopulation(c.workers);
            city->setProductionColonists(c.workers);
            city->setResearchColonists(0);
            if (c.silo) {
                city->addBuilding(world->getBuildingTypeManager().get("Silo"));
            }
            human->refreshResourceOutput();
            world->sendMessage(WorldMessage::CITY_CHANGED, city);
        }
        world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
        const double perTurn = human->getFoodPerTurn();
        if (c.expected == Ink::RED) {
            ASSERT_LT(perTurn, 0.0) << hintText(food);
        } else if (c.silo) {
            ASSERT_GT(perTurn, 0.0) << hintText(food);
        } else {
            ASSERT_EQ(perTurn, 0.0) << hintText(food);
        }
        dismissReportAndTip();
        orvek::gui::Component& hint = showHint(food);
        const std::vector<unsigned char> frame = shoot(std::string(c.name) + ".png");
        EXPECT_EQ(firstColouredLine(frame, hint), c.expected) << hintText(food);
        hideHint(hint);
    }
}

TEST_F(HintColoursScreenShotTest, ThePollutionHintIsRedForPollutionAndGreenForWhatTakesItAway) {
    tarsune::world::City& city = addCity(6, 6, *human);
    city.setName("Avalon");
    city.setPopulation(6);
    city.setProductionColonists(4);
    city.setResearchColonists(1);
    city.addBuilding(world->getBuildingTypeManager().get("Scrubber"));
    human->refreshResourceOutput();
    ASSERT_GT(city.getPollutionPerTurn(), 0.0);
    ASSERT_LT(city.getPollutionPerTurnFromBuildings(), 0.0);
    hud().enterCity(city);
    frames(60);
    const tarsune::client::gui::world::city::StatisticsPanel& statistics = *hud().getCityHUD()->getStatisticsPanel();
    tarsune::client::gui::IconsContainer& pollution = *statistics.getIconRows()[8];
    dismissReportAndTip();
    orvek::gui::Component& pollutionHint = showHint(pollution);
    const std::vector<unsigned char> frame = shoot("HintPollution.png");
    // The total comes first: red, as more pollution is bad; the scrubber's
    // line below is green.
    EXPECT_EQ(firstColouredLine(frame, pollutionHint), Ink::RED) << hintText(pollution);
    EXPECT_TRUE(hintHolds(frame, pollutionHint, Ink::GREEN)) << hintText(pollution);
    hideHint(pollutionHint);

    // Any other row keeps the ordinary colours: the food the city grows
    // reads green, a loss red.
    tarsune::client::gui::IconsContainer& food = *statistics.getIconRows()[2];
    orvek::gui::Component& foodHint = showHint(food);
    const std::vector<unsigned char> foodFrame = shoot("HintCityFood.png");
    EXPECT_EQ(firstColouredLine(foodFrame, foodHint), city.getGrossFoodPerTurn() >= 0.0 ? Ink::GREEN : Ink::RED)
        << hintText(food);
    hideHint(foodHint);
}

} // namespace
