// The one-time tips over the real world library and a settings table with
// the client's defaults written to a file of the test's own: what raises
// which tip, the waiting queue, the highlight and the stored flags.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Validator.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Panel.h"
#include "game/Client/Core/DefaultConfig.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/World/City/BuildingsPanel.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/PopulationPanel.h"
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"
#include "game/Client/GUI/World/City/ProductionQueuePanel.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/MenuPanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/OperationsPanel.h"
#include "engine/GUI/Label.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/TipPanel.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/ProductionItem.h"
#include "game/World/Unit.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "game/Client/GUI/World/TopBar.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

namespace fs = std::filesystem;
using tarsune::client::gui::world::TipPanel;

class TipPanelTest : public worldmodestesting::WorldModesTest {
protected:
    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        for (const char* name : {"Hut", "Shrine", "Well"}) {
            writeGame(std::string("Buildings/") + name + ".xml", "<building cost=\"10\" upkeep=\"0\"/>");
        }
    }

    void SetUp() override {
        WorldModesTest::SetUp();
        // The report the fully explored map raises on its own is closed
        // before the tips are switched on.
        dismissReportAndTip(true, false);
        file = fs::temp_directory_path() /
               ("TarsuneTips" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml");
        fs::remove(file);
        orvek::core::ConfigManager& config = settings();
        config.setValidator(&validator);
        tarsune::client::core::DefaultConfig defaults(config);
        defaults.setValidation();
        config.setFile(file.string());
        defaults.setDefaults();
    }

    void TearDown() override {
        fs::remove(file);
        WorldModesTest::TearDown();
    }

    orvek::core::ConfigManager& settings() const { return *core->getConfigManager(); }
    TipPanel& tips() const { return *hud().getTipPanel(); }

    bool flag(unsigned int tip) const { return settings().getBool(TipPanel::flagOf(tip)); }

    // What the settings file says of a key, or "" when it is not there.
    std::string stored(const std::string& key) const {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string needle = "name=\"" + key + "\" value=\"";
        const std::size_t at = text.str().find(needle);
        if (at == std::string::npos) {
            return "";
        }
        return text.str().substr(at + needle.size(), 1);
    }

    std::vector<unsigned int> waiting() const {
        std::vector<unsigned int> numbers;
        for (const TipPanel::Tip& tip : tips().getQueue()) {
            numbers.push_back(tip.tip);
        }
        return numbers;
    }

    void ok() { tips().getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr); }
    // A report opens and is closed.
    void closeAReport() {
        world->getEventManager().raise(tarsune::world::Event::FlavorCityBuilt, static_cast<int>(human->getID()));
        ASSERT_TRUE(hud().getReportPanel()->isVisible());
        hud().getReportPanel()->setVisible(false, true);
    }
    // Closes the reports that opened meanwhile (a unit added to the fully
    // explored map raises one), with the report's tip, which is then shown
    // no more.
    void closeReports() {
        dismissReportAndTip(true, false);
        settings().set(TipPanel::flagOf(9), false);
    }
    void outOfEnergy() {
        world->getEventManager().raise(tarsune::world::Event::OutOfResource, static_cast<int>(human->getID()),
                                       {"Energy"});
    }
    void showCompendium() { hud().getCompendiumPanel()->setVisible(true, true); }
    void hideCompendium() { hud().getCompendiumPanel()->setVisible(false, true); }

    fs::path file;
    orvek::core::Validator validator;
};

// The German "Disable tips" is longer than the skin's button: the button
// widens to its caption and the OK button beside it keeps its size.
TEST_F(TipPanelTest, ACaptionLongerThanTheButtonWidensIt) {
    const float standard = orvek::gui::Button::getDefaultDimension().getX();
    language->set("GUI/DisableTips", "Tipps abschalten");
    TipPanel german(hud());
    orvek::gui::Button& disable = *german.getDisableButton();
    orvek::gui::Label& caption = *disable.getCaptionLabel();
    caption.setAutoSize(true);
    const float needed = caption.getDimension().getX();
    EXPECT_GT(needed, standard - 8.0f) << "the German caption fits the skin's button: no case";
    EXPECT_GE(disable.getDimension().getX(), needed);
    EXPECT_EQ(german.getOKButton()->getDimension().getX(), standard);
    EXPECT_EQ(disable.getDimension().getY(), orvek::gui::Button::getDefaultDimension().getY());
}

TEST_F(TipPanelTest, ATipShowsOnceAndItsFlagIsStoredWhenItShows) {
    EXPECT_FALSE(tips().isVisible());
    showCompendium();
    EXPECT_TRUE(tips().isVisible());
    EXPECT_EQ(tips().getDisplayedTip(), 24u);
    EXPECT_TRUE(flag(24));
    EXPECT_EQ(stored("Tip24Shown"), "1");
    ok();
    EXPECT_FALSE(tips().isVisible());
    EXPECT_EQ(tips().getDisplayedTip(), TipPanel::NONE);
    // The same situation again raises nothing.
    hideCompendium();
    showCompendium();
    EXPECT_FALSE(tips().isVisible());
    // Nor does the turn that would raise it.
    world->getParameters().setTurn(30);
    world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_FALSE(tips().isVisible());
}

TEST_F(TipPanelTest, WithTipsOffNothingShowsNothingWaitsAndNothingIsWritten) {
    settings().set("ShowTips", false);
    showCompendium();
    closeAReport();
    EXPECT_FALSE(tips().isVisible());
    EXPECT_TRUE(tips().getQueue().empty());
    EXPECT_FALSE(flag(24));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TipPanelTest, RaisingAWaitingOrShownTipChangesNothing) {
    showCompendium();                                                         // 24 shows
    outOfEnergy();                                                            // 8 waits
    outOfEnergy();
    showCompendium();
    EXPECT_EQ(tips().getDisplayedTip(), 24u);
    EXPECT_EQ(waiting(), std::vector<unsigned int>({8u}));
    EXPECT_FALSE(flag(8));
    // The tip of the map waits until the compendium is closed.
    ok();
    EXPECT_EQ(tips().getDisplayedTip(), TipPanel::NONE);
    EXPECT_FALSE(tips().isVisible());
    EXPECT_EQ(waiting(), std::vector<unsigned int>({8u}));
    hideCompendium();
    EXPECT_EQ(tips().getDisplayedTip(), 8u);
    EXPECT_TRUE(flag(8));
    EXPECT_TRUE(waiting().empty());
    // Shown once, the compendium's tip does not come with its next opening.
    showCompendium();
    EXPECT_EQ(waiting(), std::vector<unsigned int>({8u}));
    EXPECT_EQ(tips().getDisplayedTip(), TipPanel::NONE);
}

TEST_F(TipPanelTest, TheReportTipShowsWithTheReportAndGoesWithIt) {
    tarsune::world::Unit& settler = addUnit("Settler", 2, 2, *human);
    closeReports();
    hud().getMapHUD()->setSelection(&settler, false, true);
    ASSERT_EQ(tips().getDisplayedTip(), 0u);
    world->getEventManager().raise(tarsune::world::Event::FlavorCityBuilt, static_cast<int>(human->getID()));
    ASSERT_TRUE(hud().getReportPanel()->isVisible());
    // The report's tip speaks of the open report; the map's tip gives way to it.
    EXPECT_EQ(tips().getDisplayedTip(), 9u);
    EXPECT_TRUE(tips().isVisible());
    EXPECT_EQ(waiting(), std::vector<unsigned int>({0u}));
    hud().getReportPanel()->setVisible(false, true);
    // Closed, the report takes its tip along, and the map's comes back.
    EXPECT_EQ(tips().getDisplayedTip(), 0u);
    EXPECT_TRUE(tips().isVisible());
    EXPECT_TRUE(waiting().empty());
    ok();
    EXPECT_FALSE(tips().isVisible());

    // A report tip still waiting when its report closes is dropped unshown.
    settings().set(TipPanel::flagOf(9), false);
    showCompendium();
    ASSERT_EQ(tips().getDisplayedTip(), 24u);
    world->getEventManager().raise(tarsune::world::Event::FlavorCityBuilt, static_cast<int>(human->getID()));
    ASSERT_TRUE(hud().getReportPanel()->isVisible());
    EXPECT_EQ(waiting(), std::vector<unsigned int>({9u}));
    hud().getReportPanel()->setVisible(false, true);
    EXPECT_TRUE(waiting().empty());
    ok();
    hideCompendium();
    EXPECT_FALSE(tips().isVisible());
    EXPECT_EQ(tips().getDisplayedTip(), TipPanel::NONE);
    EXPECT_FALSE(flag(9));
}

TEST_F(TipPanelTest, ATipOfTheMapWaitsUntilNoWindowIsOpen) {
    orvek::gui::Panel& menu = *hud().getMenuPanel();
    menu.setVisible(true, true);
    frames(1);
    outOfEnergy();
    EXPECT_EQ(tips().getDisplayedTip(), TipPanel::NONE);
    EXPECT_FALSE(tips().isVisible());
    EXPECT_EQ(waiting(), std::vector<unsigned int>({8u}));
    EXPECT_FALSE(flag(8));
    menu.setVisible(false, true);
    EXPECT_TRUE(runUntil([&] { return tips().getDisplayedTip() == 8u; }));
    EXPECT_TRUE(tips().isVisible());
    EXPECT_TRUE(flag(8));

    // A window opened over a tip of the map puts the tip away until it closes.
    menu.setVisible(true, true);
    EXPECT_TRUE(runUntil([&] { return !tips().isVisible(); }));
    EXPECT_EQ(tips().getDisplayedTip(), TipPanel::NONE);
    EXPECT_EQ(waiting(), std::vector<unsigned int>({8u}));
    menu.setVisible(false, true);
    EXPECT_TRUE(runUntil([&] { return tips().getDisplayedTip() == 8u && tips().isVisible(); }));
    ok();
    EXPECT_FALSE(tips().isVisible());
    EXPECT_TRUE(waiting().empty());
}

TEST_F(TipPanelTest, TheCityScreenWalkMovesTheHighlightWithEachOK) {
    for (const char* name : {"Hut", "Shrine", "Well"}) {
        language->set(std::string("Buildings/") + name, name);
    }
    tarsune::world::City& city = addCity(4, 4, *human);
    city.setName("Avalon");
    city.setPopulation(2);
    city.addBuilding(world->getBuildingTypeManager().get("Hut"));
    city.addBuilding(world->getBuildingTypeManager().get("Shrine"));
    city.getProductionQueue().insert(0, tarsune::world::ProductionItem(*world, "Well"));
    human->setCredits(100000.0);
    ASSERT_TRUE(city.canPurchase(city.getProductionQueue().at(0).getProducable()));

    // Entering the city clears the map selection, whose tip was read long ago.
    settings().set(TipPanel::flagOf(10), true);
    hud().enterCity(city);
    auto& cityHUD = *hud().getCityHUD();
    ASSERT_TRUE(tips().isVisible());
    EXPECT_EQ(tips().getDisplayedTip(), 2u);
    EXPECT_EQ(waiting(), std::vector<unsigned int>({3u, 4u, 5u}));
    EXPECT_EQ(tips().getHighlighted(), cityHUD.getProductionOptionsPanel());
    const std::vector<std::pair<unsigned int, const orvek::gui::Container*>> walk = {
        {3, cityHUD.getPopulationPanel()}, {4, cityHUD.getProductionQueuePanel()}, {5, cityHUD.getBuildingsPanel()}};
    for (const auto& [tip, panel] : walk) {
        ok();
        EXPECT_TRUE(tips().isVisible());
        EXPECT_EQ(tips().getDisplayedTip(), tip);
        EXPECT_EQ(tips().getHighlighted(), panel);
        EXPECT_EQ(tips().getHighlight()->getParent(), panel);
    }
    ok();
    EXPECT_FALSE(tips().isVisible());
    EXPECT_EQ(tips().getHighlighted(), nullptr);
    for (unsigned int tip : {2u, 3u, 4u, 5u}) {
        EXPECT_EQ(stored(TipPanel::flagOf(tip)), "1") << tip;
    }
}

TEST_F(TipPanelTest, TheCityScreensTipsGoWithItAndATipOfTheMapWaitsBehindIt) {
    for (const char* name : {"Hut", "Shrine", "Well"}) {
        language->set(std::string("Buildings/") + name, name);
    }
    tarsune::world::City& city = addCity(4, 4, *human);
    city.setName("Avalon");
    city.setPopulation(2);
    closeReports();
    settings().set(TipPanel::flagOf(10), true);
    hud().enterCity(city);
    ASSERT_TRUE(hud().getCityHUD()->isVisible());
    ASSERT_EQ(tips().getDisplayedTip(), 2u);
    ASSERT_EQ(waiting(), std::vector<unsigned int>({3u}));
    // Back on the map the city's tips are gone, the one on display and the
    // one unshown, and the map's come.
    hud().returnToMap();
    EXPECT_TRUE(runUntil([&] { return !hud().getCityHUD()->isVisible(); }));
    EXPECT_EQ(tips().getDisplayedTip(), 21u);
    EXPECT_TRUE(tips().isVisible());
    EXPECT_TRUE(waiting().empty());
    EXPECT_EQ(tips().getHighlighted(), nullptr);
    EXPECT_TRUE(flag(2));
    EXPECT_FALSE(flag(3));
    ok();
    EXPECT_FALSE(tips().isVisible());

    // The unshown tip comes with the city screen's next opening.
    hud().enterCity(city);
    EXPECT_EQ(tips().getDisplayedTip(), 3u);
    EXPECT_EQ(tips().getHighlighted(), hud().getCityHUD()->getPopulationPanel());
    // Over the city screen a tip of the map waits, also once the city's tips
    // are answered.
    outOfEnergy();
    EXPECT_EQ(waiting(), std::vector<unsigned int>({8u}));
    ok();
    EXPECT_EQ(tips().getDisplayedTip(), TipPanel::NONE);
    EXPECT_FALSE(tips().isVisible());
    EXPECT_EQ(waiting(), std::vector<unsigned int>({8u}));
    EXPECT_FALSE(flag(8));
    hud().returnToMap();
    EXPECT_TRUE(runUntil([&] { return !hud().getCityHUD()->isVisible(); }));
    EXPECT_EQ(tips().getDisplayedTip(), 8u);
    EXPECT_TRUE(tips().isVisible());
    EXPECT_EQ(tips().getHighlighted(), hud().getTopBar());
    EXPECT_TRUE(flag(8));
}

TEST_F(TipPanelTest, DisableTipsWithTipsWaiting) {
    showCompendium();
    outOfEnergy();  // 8 waits
    world->getEventManager().raise(tarsune::world::Event::DiscoveredOperationType,
                                   static_cast<int>(human->getID()), {"Pod"});  // its report's 9 and 12 wait
    ASSERT_EQ(waiting(), std::vector<unsigned int>({8u, 9u, 12u}));
    tips().getDisableButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(tips().isVisible());
    EXPECT_TRUE(waiting().empty());
    EXPECT_FALSE(settings().getBool("ShowTips"));
    EXPECT_EQ(stored("ShowTips"), "0");
    // Later situations raise nothing, and the waiting ones never got a flag.
    closeAReport();
    EXPECT_FALSE(tips().isVisible());
    EXPECT_FALSE(flag(8));
    EXPECT_FALSE(flag(9));
    EXPECT_FALSE(flag(12));
}

TEST_F(TipPanelTest, ALoadAtTurnFiftyRaisesTwentyFourNineteenAndThirteen) {
    addUnit("Settler", 2, 2, *human);
    auto* operation = new tarsune::world::Operation(*world, world->getOperationTypeManager().get("Pod"), *human);
    world->getOperationManager().add(operation);
    ASSERT_FALSE(human->getOperations().empty());
    closeReports();
    world->getParameters().setTurn(50);
    world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_EQ(tips().getDisplayedTip(), 24u);
    EXPECT_EQ(waiting(), std::vector<unsigned int>({19u, 13u}));
    EXPECT_EQ(tips().getQueue().back().container,
              static_cast<orvek::gui::Container*>(hud().getMapHUD()->getOperationsPanel()));
}

TEST_F(TipPanelTest, TheTurnThresholds) {
    struct Case {
        unsigned int turn;
        std::vector<unsigned int> raised;
    };
    // Without an operation tip 13 never comes.
    const Case cases[] = {{24, {}}, {25, {24}}, {49, {24}}, {50, {24, 19}}};
    for (const Case& c : cases) {
        for (unsigned int tip = 0; tip < TipPanel::TIP_COUNT; ++tip) {
            settings().set(TipPanel::flagOf(tip), false);
        }
        if (tips().getDisplayedTip() < TipPanel::TIP_COUNT) {
            tips().getDisableButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        }
        settings().set("ShowTips", true);
        world->getParameters().setTurn(c.turn);
        world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
        std::vector<unsigned int> raised;
        if (tips().getDisplayedTip() < TipPanel::TIP_COUNT) {
            raised.push_back(tips().getDisplayedTip());
        }
        for (unsigned int tip : waiting()) {
            raised.push_back(tip);
        }
        EXPECT_EQ(raised, c.raised) << "turn " << c.turn;
    }
}

TEST_F(TipPanelTest, TheMapSelectionRaisesTheUnitTips) {
    tarsune::world::Unit& settler = addUnit("Settler", 2, 2, *human);
    tarsune::world::Unit& foreign = addUnit("Settler", 3, 3, *computer);
    closeReports();
    auto& map = *hud().getMapHUD();
    // Another player's unit raises nothing.
    map.setSelection(&foreign, false, true);
    EXPECT_FALSE(tips().isVisible());
    map.setSelection(&settler, false, true);
    EXPECT_EQ(tips().getDisplayedTip(), 0u);
    map.clearSelection();
    EXPECT_EQ(waiting(), std::vector<unsigned int>({10u}));
}

TEST_F(TipPanelTest, ThePanelHangsBelowTheTopBarAndTheCaptionsBelowIt) {
    hud().align();
    EXPECT_FLOAT_EQ(tips().getPosition().getX(), (1024.0f - tips().getDimension().getX()) / 2.0f);
    // Moved down by the top bar's height (28 and its 2 of frame) and 3.
    ASSERT_NE(hud().getTopBar(), nullptr);
    EXPECT_FLOAT_EQ(tips().getPosition().getY(), hud().getTopBar()->getDimension().getY() + 3.0f);
    EXPECT_FLOAT_EQ(tips().getPosition().getY(), 33.0f);
    EXPECT_FLOAT_EQ(hud().getStatusLabel()->getPosition().getY(),
                    tips().getPosition().getY() + tips().getDimension().getY() + 8.0f);
}

} // namespace
