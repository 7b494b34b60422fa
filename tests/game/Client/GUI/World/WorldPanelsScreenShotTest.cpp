// The turn report, the game-over statistics, the military panel, the
// compendium and a tip drawn for real in a 1024 by 768 window over the map
// HUD, saved for a person to look at; the score graph's points are checked
// in pixels where the graph places them.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Validator.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "game/Client/Core/DefaultConfig.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/GameOverPanel.h"
#include "game/Client/GUI/World/MilitaryPanel.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/TipPanel.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Statistics.h"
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

    std::vector<unsigned char> shoot(const std::string& name) {
        gui->render();
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(orvek::core::Vector(1024.0f, 768.0f));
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

    orvek::core::Validator validator;
    orvek::core::ConfigManager& config = *core->getConfigManager();
    config.setValidator(&validator);
    tarsune::client::core::DefaultConfig defaults(config);
    defaults.setValidation();
    defaults.setDefaults();
    config.setFile((std::filesystem::temp_directory_path() / "TarsuneTipScreenShot.xml").string());
    using tarsune::client::gui::world::TipPanel;
    TipPanel& tip = *hud().getTipPanel();
    // The reports' tip comes with the open report and stands over it.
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
    config.setValidator(nullptr);
}

} // namespace
