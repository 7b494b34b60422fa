// The turn report, the game-over statistics, the military panel, the
// compendium and the tips drawn for real in a 1024 by 768 window over the map
// HUD (the windows' tips also in one of 1280 by 720), saved for a person to
// look at; the score graph's points are checked in pixels where the graph
// places them, and the tips' places against their windows' headers and texts.

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Validator.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "game/Client/Core/DefaultConfig.h"
#include "engine/GUI/Label.h"
#include "game/Client/GUI/World/BottomBar.h"
#include "game/Client/GUI/World/City/BuildingsPanel.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/CityNamePane.h"
#include "game/Client/GUI/World/City/PopulationPanel.h"
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"
#include "game/Client/GUI/World/City/ProductionQueuePanel.h"
#include "game/Client/GUI/World/City/StatisticsPanel.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/Client/GUI/World/GameOverPanel.h"
#include "game/Client/GUI/World/MilitaryPanel.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/TipPanel.h"
#include "game/Client/GUI/World/TopBar.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/World/City.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Statistics.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

class WorldPanelsScreenShotTest : public worldmodestesting::WorldModesTest {
protected:
    bool drawsForReal() const override { return true; }

    void SetUp() override {
        WorldModesTest::SetUp();
        human->setFaction(&world->getFactionManager().get("Pilgrims"));
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Factions/PilgrimsLeaderTitle", "Elder"},
                 {"Factions/PilgrimsLeaderSurname", "Ashe"},
                 {"Factions/PilgrimsLeaderPrename", "Noor"},
                 {"Factions/Pilgrims", "Pilgrim Host"},
                 {"Factions/PilgrimsWelcome", language->get("Factions/ConcordWelcome")},
                 {"Factions/PilgrimsProperties", language->get("Factions/ConcordProperties")}}) {
            language->set(key, value);
        }
        // The test world's faction has no picture of its own.
        const_cast<tarsune::world::Faction&>(*human->getFaction()).setImage("Factions/Concord");
        hud().align();
    }

    void TearDown() override {
        core->getConfigManager()->setValidator(nullptr);
        WorldModesTest::TearDown();
    }

    // The client's settings with their defaults, tips on, written to a file of the test's own.
    void switchTipsOn() {
        orvek::core::ConfigManager& config = *core->getConfigManager();
        config.setValidator(&validator);
        tarsune::client::core::DefaultConfig defaults(config);
        defaults.setValidation();
        defaults.setDefaults();
        config.setFile((std::filesystem::temp_directory_path() / "TarsuneTipScreenShot.xml").string());
    }

    void useSize(const orvek::core::Vector& size) {
        video->getDisplay()->setMode(orvek::video::Display::WINDOWED,
                                     orvek::video::Display::Resolution(size.getX(), size.getY()));
        gui->setDimension(size);
        screen->setDimension(size);
        hud().align();
        frames(1);
    }

    std::vector<unsigned char> shoot(const std::string& name) {
        gui->render();
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(gui->getDimension());
        EXPECT_TRUE(video->getDisplay()->capturePNG((clientguitesting::screenshotFolder() / name).string()));
        video->getRenderer()->setFBO(nullptr);
        return pixels;
    }

    // The pixel's colour, rows counted from the top.
    static std::vector<int> at(const std::vector<unsigned char>& frame, int x, int y) {
        const std::size_t offset = (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 3;
        return {frame[offset], frame[offset + 1], frame[offset + 2]};
    }

    // Whether a reddish pixel lies within two pixels of the point.
    static bool redNear(const std::vector<unsigned char>& frame, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const std::vector<int> colour = at(frame, x + dx, y + dy);
                if (colour[0] > 120 && colour[0] > colour[1] + 60 && colour[0] > colour[2] + 60) {
                    return true;
                }
            }
        }
        return false;
    }

    // Where a component's top left corner lies on the screen.
    static orvek::core::Vector onScreen(const orvek::gui::Component& component) {
        orvek::core::Vector position = component.getPosition();
        for (const orvek::gui::Component* parent = component.getParent(); parent != nullptr;
             parent = parent->getParent()) {
            position = position + parent->getPosition();
        }
        return position;
    }

    orvek::core::Validator validator;
};

TEST_F(WorldPanelsScreenShotTest, TheReportKinds) {
    // The report the fully explored test map raises on its own is not one of these pictures.
    dismissReportAndTip();
    tarsune::client::gui::world::ReportPanel& report = *hud().getReportPanel();
    // The report of the kind is up and faded in, with no tip over it.
    const auto shows = [&](tarsune::world::Event::TYPE type) {
        EXPECT_TRUE(runUntil([&] {
            return report.isVisible() && report.getCurrentType() == static_cast<int>(type) &&
                   report.getBlendFactor() == 1.0;
        })) << "report " << type;
        dismissReportAndTip(false, true);
        EXPECT_EQ(report.getCurrentType(), static_cast<int>(type));
        EXPECT_TRUE(report.isVisible());
    };
    world->getEventManager().raise(tarsune::world::Event::FlavorWelcome, static_cast<int>(human->getID()));
    shows(tarsune::world::Event::FlavorWelcome);
    shoot("ReportWelcome.png");
    orvek::core::Packet reward;
    reward << std::string() << static_cast<unsigned char>(0) << 37.5;
    world->getEventManager().raise(tarsune::world::Event::RewardRuinExplored, static_cast<int>(human->getID()), {},
                                   &reward);
    world->getEventManager().raise(tarsune::world::Event::DiscoveredUnitType, static_cast<int>(human->getID()),
                                   {"Rover"});
    report.getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    shows(tarsune::world::Event::RewardRuinExplored);
    shoot("ReportReward.png");
    report.getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    shows(tarsune::world::Event::DiscoveredUnitType);
    shoot("ReportDiscovery.png");
}

TEST_F(WorldPanelsScreenShotTest, TheGameOverGraphPlacesItsPoints) {
    tarsune::world::Statistics::Record record;
    record.totalScores = {0.0, 10.0, 5.0};
    human->getStatistics().apply(record);
    computer->getStatistics().apply(tarsune::world::Statistics::Record{});
    auto& panel = *hud().getGameOverPanel();
    panel.setVisible(true, true);
    panel.bringToFront();
    frames(60);
    shoot("GameOverDemographics.png");
    panel.getCategoryList()->setSelectedItem("Total", true);
    frames(10);
    const std::vector<unsigned char> frame = shoot("GameOverTotal.png");
    orvek::gui::Graph& graph = *panel.getTotalContainer()->getGraph();
    const orvek::core::Vector origin = onScreen(graph);
    const float width = graph.getDimension().getX();
    const float height = graph.getDimension().getY();
    // Three values: x at 0, half and the whole width; 10 at the top, 0 at the
    // bottom and 5 half-way.
    const int x0 = static_cast<int>(origin.getX());
    const int y0 = static_cast<int>(origin.getY());
    EXPECT_TRUE(redNear(frame, x0 + static_cast<int>(std::round(width / 2.0f)), y0 + 1)) << "the top point";
    EXPECT_TRUE(redNear(frame, x0 + 1, y0 + static_cast<int>(height) - 2)) << "the first point";
    EXPECT_TRUE(redNear(frame, x0 + static_cast<int>(width) - 2, y0 + static_cast<int>(std::round(height / 2.0f))))
        << "the last point";
    // Between the points the line runs; far below the top point nothing does.
    EXPECT_FALSE(redNear(frame, x0 + static_cast<int>(std::round(width / 2.0f)), y0 + static_cast<int>(height) - 20));
}

TEST_F(WorldPanelsScreenShotTest, TheMilitaryPanelTheCompendiumAndATip) {
    for (int i = 0; i < 5; ++i) {
        tarsune::world::Unit& unit = addUnit(i % 2 == 0 ? "Rover" : "Glider", 2 + i, 3, *human);
        unit.setName((i % 2 == 0 ? "Rover " : "Glider ") + std::to_string(i + 1));
    }
    hud().getMilitaryPanel()->setVisible(true, true);
    hud().getMilitaryPanel()->bringToFront();
    frames(60);
    // Whatever the world reported on its own waits for another picture.
    dismissReportAndTip();
    ASSERT_TRUE(hud().getMilitaryPanel()->isVisible());
    shoot("MilitaryPanel.png");
    hud().getMilitaryPanel()->setVisible(false, true);

    hud().getCompendiumPanel()->selectEntry("Units", "Rover");
    frames(60);
    dismissReportAndTip();
    ASSERT_TRUE(hud().getCompendiumPanel()->isVisible());
    shoot("CompendiumPanel.png");
    // A map feature's page with the feature's own picture: the test world's
    // fungus names the shipped fungus's picture, as the shipped file does.
    tarsune::world::Feature& fungus = world->getFeatureManager().get("Fungus");
    fungus.setImage("Compendium/Features/Fungus");
    human->discoverFeature(fungus, *world->getTerritoryManager().getItems().front());
    hud().getCompendiumPanel()->selectEntry("Features", "Fungus");
    ASSERT_TRUE(runUntil([&] {
        return hud().getCompendiumPanel()->getPictureName() == "Compendium/Features/Fungus" &&
               hud().getCompendiumPanel()->getBlendFactor() == 1.0;
    }));
    EXPECT_NE(hud().getCompendiumPanel()->getPicture()->getTexture(), nullptr);
    shoot("CompendiumFeature.png");
    hud().getCompendiumPanel()->setVisible(false, true);

    // The compendium over a turn report hides the report under it.
    world->getEventManager().raise(tarsune::world::Event::FlavorCityBuilt, static_cast<int>(human->getID()));
    ASSERT_TRUE(runUntil([&] { return hud().getReportPanel()->isVisible(); }));
    hud().getCompendiumPanel()->selectEntry("Units", "Rover");
    frames(60);
    ASSERT_TRUE(hud().getCompendiumPanel()->isVisible());
    shoot("CompendiumOverReport.png");
    hud().getCompendiumPanel()->setVisible(false, true);
    hud().getReportPanel()->setVisible(false, true);
    frames(30);

    switchTipsOn();
    using tarsune::client::gui::world::TipPanel;
    TipPanel& tip = *hud().getTipPanel();
    // The reports' tip comes with the open report and stands beside it.
    tarsune::client::gui::world::ReportPanel& report = *hud().getReportPanel();
    world->getEventManager().raise(tarsune::world::Event::FlavorCityBuilt, static_cast<int>(human->getID()));
    EXPECT_TRUE(runUntil([&] {
        return report.isVisible() && report.getBlendFactor() == 1.0 && tip.getDisplayedTip() == 9u &&
               tip.isVisible() && tip.getBlendFactor() == 1.0;
    }));
    EXPECT_EQ(tip.getDisplayedTip(), 9u);
    shoot("TipOverReport.png");
    // Closed, the report takes its tip along.
    dismissReportAndTip(true, false);
    EXPECT_NE(tip.getDisplayedTip(), 9u);
    EXPECT_TRUE(runUntil([&] { return !tip.isVisible() && tip.getBlendFactor() == 0.0; }));
    // A tip of the map: the selection emptied.
    hud().getMapHUD()->clearSelection();
    EXPECT_TRUE(runUntil([&] {
        return tip.isVisible() && tip.getDisplayedTip() != TipPanel::NONE && tip.getBlendFactor() == 1.0 && hud().getCompendiumPanel()->getBlendFactor() == 0.0;
    }));
    dismissReportAndTip(true, false);
    EXPECT_TRUE(tip.isVisible());
    shoot("TipPanel.png");
}

// A window's tip stands where it covers neither the window's header (its
// title row) nor the report's portrait and text, on the screen between the
// bars; the city screen's tip covers neither the city's name nor its
// panels where the screen leaves room; a tip of the map keeps its place
// below the top bar.
TEST_F(WorldPanelsScreenShotTest, AWindowsTipCoversNeitherItsHeaderNorTheReportsText) {
    switchTipsOn();
    using orvek::core::Box;
    using orvek::core::Vector;
    using tarsune::client::gui::world::TipPanel;
    TipPanel& tip = *hud().getTipPanel();
    tarsune::world::City& city = addCity(4, 4, *human);
    city.setName("Avalon");
    auto& report = *hud().getReportPanel();
    struct Case {
        const char* name;
        unsigned int tip;
        orvek::gui::Component* window;
        std::function<void()> open;
        std::function<void()> close;
    };
    const auto show = [](orvek::gui::Component* window) { return [window] { window->setVisible(true, true); }; };
    const auto hide = [](orvek::gui::Component* window) { return [window] { window->setVisible(false, true); }; };
    const std::vector<Case> cases = {
        {"Compendium", 24, hud().getCompendiumPanel(), show(hud().getCompendiumPanel()),
         hide(hud().getCompendiumPanel())},
        {"Research", 20, hud().getResearchPanel(), show(hud().getResearchPanel()), hide(hud().getResearchPanel())},
        {"Economy", 16, hud().getEconomyPanel(), show(hud().getEconomyPanel()), hide(hud().getEconomyPanel())},
        {"Workshop", 6, hud().getWorkshopPanel(), show(hud().getWorkshopPanel()), hide(hud().getWorkshopPanel())},
        {"Report", 9, &report,
         [&] {
             world->getEventManager().raise(tarsune::world::Event::FlavorWelcome, static_cast<int>(human->getID()));
         },
         [&] { dismissReportAndTip(true, false); }},
        {"City", 2, hud().getCityHUD(), [&] { hud().enterCity(city); }, [&] { hud().returnToMap(); }},
    };
    const auto boxOf = [](const orvek::gui::Component& component) {
        const Vector& at = component.getAbsolutePosition();
        return Box(at, at + component.getStoredDimension());
    };
    const auto overlaps = [](const Box& a, const Box& b) {
        return a.getMinCorner().getX() < b.getMaxCorner().getX() && b.getMinCorner().getX() < a.getMaxCorner().getX() &&
               a.getMinCorner().getY() < b.getMaxCorner().getY() && b.getMinCorner().getY() < a.getMaxCorner().getY();
    };
    for (const Vector& size : {Vector(1280.0f, 720.0f), Vector(1024.0f, 768.0f)}) {
        useSize(size);
        const float top = hud().getTopBar()->getDimension().getY();
        const float bottom = size.getY() - hud().getBottomBar()->getDimension().getY();
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + std::to_string(static_cast<int>(size.getX()));
            SCOPED_TRACE(name);
            core->getConfigManager()->set(TipPanel::flagOf(c.tip), false);
            c.open();
            ASSERT_TRUE(runUntil([&] {
                return tip.getDisplayedTip() == c.tip && tip.getBlendFactor() == 1.0 &&
                       c.window->getBlendFactor() == 1.0;
            }));
            const Box own = boxOf(tip);
            EXPECT_GE(own.getMinCorner().getX(), 0.0f);
            EXPECT_LE(own.getMaxCorner().getX(), size.getX());
            EXPECT_GT(own.getMinCorner().getY(), top);
            EXPECT_LT(own.getMaxCorner().getY(), bottom);
            if (const auto* panel = dynamic_cast<const orvek::gui::Panel*>(c.window)) {
                const Box window = boxOf(*panel);
                const orvek::gui::Label& title = *panel->getTitleLabel();
                const Box header(window.getMinCorner(),
                                 Vector(window.getMaxCorner().getX(), window.getMinCorner().getY() +
                                                                         title.getPosition().getY() +
                                                                         title.getStoredDimension().getY()));
                EXPECT_FALSE(overlaps(own, header)) << "over the header";
            } else {
                // The city screen: the tip covers neither the city's name nor
                // the way back to the map, and none of its panels where the
                // screen leaves room between them.
                const auto& cityHUD = *hud().getCityHUD();
                EXPECT_FALSE(overlaps(own, boxOf(*cityHUD.getCityNamePane()))) << "over the city's name";
                EXPECT_FALSE(overlaps(own, boxOf(*cityHUD.getReturnButton()))) << "over the return button";
                if (size.getX() >= 1280.0f) {
                    for (const orvek::gui::Component* panel :
                         {static_cast<const orvek::gui::Component*>(cityHUD.getStatisticsPanel()),
                          static_cast<const orvek::gui::Component*>(cityHUD.getPopulationPanel()),
                          static_cast<const orvek::gui::Component*>(cityHUD.getBuildingsPanel()),
                          static_cast<const orvek::gui::Component*>(cityHUD.getProductionOptionsPanel()),
                          static_cast<const orvek::gui::Component*>(cityHUD.getProductionQueuePanel())}) {
                        EXPECT_FALSE(overlaps(own, boxOf(*panel))) << "over a city panel";
                    }
                }
            }
            if (c.window == &report) {
                EXPECT_FALSE(overlaps(own, boxOf(*report.getImage()))) << "over the portrait";
                EXPECT_FALSE(overlaps(own, boxOf(*report.getInfoField()))) << "over the text";
            }
            shoot("Tip" + name + ".png");
            dismissReportAndTip(false, true);
            c.close();
            ASSERT_TRUE(runUntil([&] { return c.window->getBlendFactor() == 0.0; }));
        }
    }
    // A tip of the map stands below the top bar again.
    dismissReportAndTip();
    core->getConfigManager()->set(TipPanel::flagOf(10), false);
    hud().getMapHUD()->clearSelection();
    ASSERT_TRUE(runUntil([&] { return tip.getDisplayedTip() == 10u; }));
    EXPECT_EQ(tip.getPosition(), Vector((1024.0f - tip.getDimension().getX()) / 2.0f,
                                        hud().getTopBar()->getDimension().getY() + 3.0f));
}

} // namespace
