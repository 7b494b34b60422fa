// A city founded on the game server reaches the client as the server's
// record broadcaster writes it, and the city screen opened on it then shows
// what the city makes: its statistics and the turns of its production
// options, as the server reckons them.

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/Network/NetworkMessage.h"
#include "game/Client/GUI/CityListItem.h"
#include "game/Client/GUI/IconsContainer.h"
#include "game/Client/GUI/Menu/MenuScreen.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/StatusPane.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"
#include "game/Client/GUI/World/City/StatisticsPanel.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/DialoguePanel.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Player.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitType.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/MessageType.h"
#include "game/World/Producable.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Server/SessionTesting.h"

namespace {

using clientguitesting::Shell;
using orvek::network::NetworkMessage;
using tarsune::client::gui::world::city::StatisticsPanel;
using tarsune::core::Command;
using tarsune::world::City;
using tarsune::world::Territory;

// The real client GUI, shared by the cases, fed with what an in-process game
// server's session sends its player Ada.
class NewCityScreenTest : public tarsune::testing::SessionTest {
protected:
    static void SetUpTestSuite() {
        shell = new Shell("English", {}, true);
        shell->create();
        shell->core->getConfigManager()->set("PlayCutscenes", false);
    }
    static void TearDownTestSuite() {
        delete shell;
        shell = nullptr;
    }

    void SetUp() override {
        SessionTest::SetUp();
        createGame({"Ada"}, 1);
        startSession();
        ada = &join("Ada", 0, true, false);
        shell->gui->getStatusPane()->initWorld();
        forward();
        ASSERT_TRUE(shell->world->hasController());
    }

    void TearDown() override {
        tarsune::client::gui::StatusPane& pane = *shell->gui->getStatusPane();
        if (screen().isVisible() || !pane.hasState(tarsune::client::gui::StatusPane::IDLE)) {
            if (!pane.hasState(tarsune::client::gui::StatusPane::LEAVING_GAME)) {
                pane.leaveGame();
            }
            shell->gui->getMenuScreen()->setBlendFactor(1.0);
            EXPECT_TRUE(shell->runUntil([&] { return pane.hasState(tarsune::client::gui::StatusPane::IDLE); }));
        }
        screen().getMusicSource().stop();
        SessionTest::TearDown();
    }

    tarsune::client::gui::world::WorldScreen& screen() const { return *shell->gui->getWorldScreen(); }
    tarsune::client::gui::world::WorldHUD& hud() const { return *screen().getHUD(); }
    tarsune::client::gui::world::city::CityHUD& cityHUD() const { return *hud().getCityHUD(); }

    // Hands what reached Ada since the last call to the world screen's pump.
    void forward() {
        std::deque<NetworkMessage> inbox(ada->inbox.begin() + static_cast<std::ptrdiff_t>(forwarded),
                                         ada->inbox.end());
        forwarded = ada->inbox.size();
        screen().communicate([&inbox] {
            if (inbox.empty()) {
                return NetworkMessage(0, orvek::core::Packet(), -1, 0);
            }
            NetworkMessage next = inbox.front();
            inbox.pop_front();
            return next;
        });
    }

    // Sends what the server's world announced since the last flush.
    void broadcast() {
        const std::size_t before = ada->count(Command::RECORDS);
        session->getRecords().flush();
        ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::RECORDS) > before; }));
        forward();
    }

    // A free land tile on which the player may found a city, away from
    // every other city's area.
    Territory& siteFor(tarsune::world::Player& founder) const {
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory == nullptr || !territory->canAddCity(founder) ||
                territory->getControllingCity() != nullptr) {
                continue;
            }
            bool free = true;
            for (const Territory* near : territory->getNeighborsInTheArea()) {
                free = free && near->getControllingCity() == nullptr && !near->isBoundary();
            }
            if (free) {
                return *territory;
            }
        }
        throw std::runtime_error("no site for a city");
    }

    std::string statistic(unsigned int row) const {
        return cityHUD().getStatisticsPanel()->getIconRows()[row]->getLabel()->getCaption().toString();
    }

    std::string stallers() const {
        std::string text;
        for (tarsune::world::Unit* unit : shell->world->getUnitManager().getItems()) {
            if (unit != nullptr && unit->hasStallingState()) {
                text += " unit " + std::to_string(unit->getID()) + " state " + std::to_string(unit->getState()) +
                        " type " + unit->getType()->getName();
            }
        }
        for (tarsune::world::Operation* operation : shell->world->getOperationManager().getItems()) {
            if (operation != nullptr && operation->hasStallingState()) {
                text += " operation " + std::to_string(operation->getID());
            }
        }
        return text;
    }

    static Shell* shell;
    Peer* ada = nullptr;
    std::size_t forwarded = 0;
};

Shell* NewCityScreenTest::shell = nullptr;

TEST_F(NewCityScreenTest, ANewCitysScreenShowsItsYieldsAndTurnsWhenItFirstOpens) {
    City* founded = siteFor(player(0)).addCity("City", player(0));
    ASSERT_NE(founded, nullptr);
    const double production = founded->getProductionPerTurn();
    const double research = founded->getResearchPerTurn();
    ASSERT_GT(production, 0.0);
    broadcast();

    City* mirrored = shell->world->getCityManager().contains(founded->getID());
    ASSERT_NE(mirrored, nullptr);
    EXPECT_DOUBLE_EQ(mirrored->getProductionPerTurn(), production);
    EXPECT_DOUBLE_EQ(mirrored->getResearchPerTurn(), research);
    hud().enterCity(*mirrored);
    ASSERT_EQ(cityHUD().getCity(), mirrored);
    // The rows: habitat, growth, food, minerals, production, research, ...
    const unsigned int productionRow = 4;
    EXPECT_EQ(statistic(productionRow), StatisticsPanel::formatFigure(production));
    EXPECT_NE(statistic(productionRow), StatisticsPanel::formatFigure(0.0));

    // Every production option the city can make tells the turns the server
    // reckons for it, none "Never".
    const orvek::gui::List& options = *cityHUD().getProductionOptionsPanel()->getList();
    ASSERT_FALSE(options.getItems().empty());
    const std::string never = shell->core->getLanguageManager()->get("GUI/INFINITY");
    unsigned int rows = 0;
    for (const orvek::gui::AbstractListItem* item : options.getItems()) {
        // The headings between the kinds of options are no rows.
        const auto* row = dynamic_cast<const tarsune::client::gui::ProductionListItem*>(item);
        if (row == nullptr) {
            continue;
        }
        ++rows;
        const std::string caption = row->getCenterLabel()->getCaption().toString();
        SCOPED_TRACE(caption);
        EXPECT_EQ(caption.find(never), std::string::npos);
    }
    EXPECT_GT(rows, 0u);

    // The economy window's row of the city words the turns of each option as
    // the city screen does.
    tarsune::client::gui::world::EconomyPanel& economy = *hud().getEconomyPanel();
    economy.setVisible(true, true);
    const auto* cityRow = dynamic_cast<const tarsune::client::gui::CityListItem*>(
        economy.getCityList()->getItem(std::to_string(mirrored->getID())));
    ASSERT_NE(cityRow, nullptr);
    unsigned int compared = 0;
    for (const orvek::gui::AbstractListItem* item : cityRow->getProductionDropList()->getItems()) {
        const auto* row = dynamic_cast<const tarsune::client::gui::ProductionListItem*>(item);
        const auto* onScreen =
            row == nullptr ? nullptr
                           : dynamic_cast<const tarsune::client::gui::ProductionListItem*>(options.getItem(row->getName()));
        if (onScreen == nullptr) {
            continue;
        }
        ++compared;
        EXPECT_EQ(row->getCenterLabel()->getCaption().toString(), onScreen->getCenterLabel()->getCaption().toString());
    }
    EXPECT_GT(compared, 0u);
    economy.setVisible(false, true);
}

// The server's next record of the city (a colonist moved to research) shows
// on the open screen.
TEST_F(NewCityScreenTest, TheOpenScreenFollowsTheServersNextRecordOfTheCity) {
    City* founded = siteFor(player(0)).addCity("City", player(0));
    ASSERT_NE(founded, nullptr);
    broadcast();
    City* mirrored = shell->world->getCityManager().contains(founded->getID());
    ASSERT_NE(mirrored, nullptr);
    hud().enterCity(*mirrored);
    ASSERT_EQ(cityHUD().getCity(), mirrored);

    ASSERT_EQ(founded->transferColonists(2, 3, 1), 1u);
    const double research = founded->getResearchPerTurn();
    ASSERT_GT(research, 0.0);
    broadcast();
    ASSERT_EQ(mirrored->getScientists(), 1u);
    const unsigned int researchRow = 5;
    EXPECT_EQ(statistic(researchRow), StatisticsPanel::formatFigure(research));
    EXPECT_EQ(statistic(4), StatisticsPanel::formatFigure(founded->getProductionPerTurn()));
}

// The first city of a game, founded by the settler the player landed with in
// the turn the game starts and after the welcome was read, is reported to the
// player while the server's loop goes on.
TEST_F(NewCityScreenTest, TheFirstCityFoundedInTheFirstTurnIsReported) {
    tarsune::client::gui::world::ReportPanel& report = *hud().getReportPanel();
    // The player drops the colony pod on its start, as the map HUD orders it.
    for (tarsune::world::Operation* operation : world->getOperationManager().getItems()) {
        if (operation != nullptr && operation->getPlayer() == &player(0)) {
            operation->setTerritory(player(0).getStartTerritory());
            operation->setOrderByName("Deploy");
        }
    }
    tarsune::world::Unit* settler = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (tarsune::world::Unit* unit : world->getUnitManager().getItems()) {
            if (unit != nullptr && unit->getPlayer() == &player(0) && unit->getType() != nullptr &&
                unit->getType()->getCategory() == tarsune::world::UnitType::COLONIZER) {
                settler = unit;
            }
        }
        return settler != nullptr;
    }));
    broadcast();
    const unsigned int turn = shell->world->getParameters().getTurn();
    ASSERT_TRUE(shell->runUntil([&] { return report.isVisible(); }));
    EXPECT_EQ(report.getCurrentType(), static_cast<int>(tarsune::world::Event::FlavorWelcome));

    // The welcome closed, the settler founds the city in the same turn.
    report.getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    ASSERT_TRUE(shell->runUntil([&] { return !report.isVisible() && report.getBlendFactor() == 0.0; }));
    ASSERT_NE(settler->getTerritory(), nullptr);
    settler->buildCity();
    ASSERT_NE(settler->getTerritory()->getCity(), nullptr);
    broadcast();
    EXPECT_EQ(shell->world->getParameters().getTurn(), turn);
    ASSERT_TRUE(shell->runUntil([&] {
        // The server's loop goes on meanwhile, and what it changes reaches the client.
        pump();
        session->getRecords().flush();
        receive();
        forward();
        if (report.isVisible() && report.getCurrentType() == static_cast<int>(tarsune::world::Event::FlavorWelcome)) {
            report.getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
        }
        return report.isVisible() && report.getCurrentType() == static_cast<int>(tarsune::world::Event::FlavorCityBuilt);
    })) << "the report of the city founded never shows; the report open: " << report.getCurrentType()
        << " pending " << report.isShowPending() << " queued " << report.getQueueSize() << " screen "
        << screen().isVisible() << " stalling "
        << (screen().getScene() != nullptr && screen().getScene()->isStalling()) << " processing "
        << shell->world->isProcessing() << " dialogue " << hud().getDialoguePanel()->isVisible() << stallers();
}

} // namespace
