#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/Formatter.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/ControlTesting.h"
#include "tests/game/World/MoveTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Diplomacy;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

// The 24 x 16 land map of the moves. Ann's city at (4, 8) controls row 8
// from x 4 to 6, Bot's city at (10, 8) controls it from x 10 to 12; a
// marine of Ann stands at (12, 8) in Bot's land and one of Bot at (6, 8) in
// Ann's, each let in by the relation that the case sets up first.
class PactEnd : public tarsune::testing::MoveTest {
protected:
    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
    }

    void place() {
        City& hers = addCity(4, 8, *human);
        City& his = addCity(10, 8, *computer);
        for (int x = 4; x <= 6; ++x) {
            at(x, 8).setControllingCity(&hers);
        }
        for (int x = 10; x <= 12; ++x) {
            at(x, 8).setControllingCity(&his);
        }
        annsMarine = &addUnit("Marine", 12, 8, *human);
        botsMarine = &addUnit("Marine", 6, 8, *computer);
    }

    // Off the land it stood on, one step away, onto land its owner may enter.
    void expectMovedOff(const Unit& unit, Territory& from) {
        ASSERT_NE(unit.getTerritory(), nullptr);
        EXPECT_NE(unit.getTerritory(), &from);
        EXPECT_EQ(world->getTileDistance(from, *unit.getTerritory()), 1u);
        EXPECT_TRUE(unit.getPlayer()->canEnterTerritory(*unit.getTerritory()));
        EXPECT_TRUE(unit.hasState(Unit::DISPLACE));
    }

    static Diplomacy& of(Player* player) { return player->getDiplomacy(); }

    Unit* annsMarine = nullptr;
    Unit* botsMarine = nullptr;
};

TEST_F(PactEnd, UnitsLeaveLandTheyMayNoLongerEnter) {
    struct Case {
        const char* name;
        std::function<void(Player&, Player&)> before;
        std::function<void(Player&, Player&)> end;
        bool moved;
    };
    const std::vector<Case> cases = {
        {"open borders ended by Ann", [](Player& a, Player& b) { a.getDiplomacy().enterOpenBorders(b); },
         [](Player& a, Player& b) { a.getDiplomacy().exitOpenBorders(b); }, true},
        {"open borders ended by Bot", [](Player& a, Player& b) { a.getDiplomacy().enterOpenBorders(b); },
         [](Player& a, Player& b) { b.getDiplomacy().exitOpenBorders(a); }, true},
        {"alliance ended", [](Player& a, Player& b) { a.getDiplomacy().enterAlliance(b); },
         [](Player& a, Player& b) { b.getDiplomacy().exitAlliance(a); }, true},
        {"peace made", [](Player& a, Player& b) { a.getDiplomacy().enterWar(b); },
         [](Player& a, Player& b) { a.getDiplomacy().enterPeace(b); }, true},
        {"open borders ended between allies",
         [](Player& a, Player& b) {
             a.getDiplomacy().enterAlliance(b);
             a.getDiplomacy().enterOpenBorders(b);
         },
         [](Player& a, Player& b) { a.getDiplomacy().exitOpenBorders(b); }, false},
        {"alliance ended with open borders left",
         [](Player& a, Player& b) {
             a.getDiplomacy().enterAlliance(b);
             a.getDiplomacy().enterOpenBorders(b);
         },
         [](Player& a, Player& b) { a.getDiplomacy().exitAlliance(b); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        k.before(*human, *computer);
        place();
        ASSERT_EQ(annsMarine->getTerritory(), &at(12, 8));
        ASSERT_EQ(botsMarine->getTerritory(), &at(6, 8));
        k.end(*human, *computer);
        if (k.moved) {
            expectMovedOff(*annsMarine, at(12, 8));
            expectMovedOff(*botsMarine, at(6, 8));
        } else {
            EXPECT_EQ(annsMarine->getTerritory(), &at(12, 8));
            EXPECT_EQ(botsMarine->getTerritory(), &at(6, 8));
        }
    }
}

TEST_F(PactEnd, ThirdPlayersAndOtherPactsLeaveUnitsWhereTheyAre) {
    of(human).enterOpenBorders(*computer);
    of(third).enterOpenBorders(*computer);
    of(human).enterTradingPact(*computer);
    place();
    Unit& cysMarine = addUnit("Marine", 11, 8, *third);
    // Ending the trade moves nobody; ending Ann's open borders moves Ann's
    // marine but not Cy's, whose borders with Bot stay open.
    of(human).exitTradingPact(*computer);
    EXPECT_EQ(annsMarine->getTerritory(), &at(12, 8));
    of(human).exitOpenBorders(*computer);
    expectMovedOff(*annsMarine, at(12, 8));
    EXPECT_EQ(cysMarine.getTerritory(), &at(11, 8));
    EXPECT_FALSE(cysMarine.hasState(Unit::DISPLACE));
}

// A city of Bo's with two scientists makes 4.32 research a turn (see the
// yields' scientists test), so a research pact brings Ada 1 % of it per turn
// of the pact, 10 % at most.
class PactIncomeText : public tarsune::testing::ControlMapTest {
protected:
    void SetUp() override {
        ControlMapTest::SetUp();
        bo = new Player(*world, "Bo", "Pilgrims");
        world->getPlayerManager().add(bo);
        exploreAll(*bo);
        City& city = found(3, 2, bo);
        rewrite(city, [](City::Record& record) {
            record.farmers = 0;
            record.miners = 0;
            record.workers = 0;
            record.scientists = 2;
            record.population = 2;
        });
        city.refreshHarvestableTerritories();
        city.refreshHarvestingTerritories();
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"GUI/ResearchPact", "Lab"}, {"GUI/TradingPact", "Trade"}, {"GUI/(TURNS)", "(%1%)"}}) {
            language->set(key, value);
        }
    }

    void setTurn(unsigned int turn) { world->getParameters().setTurn(turn); }

    Player* bo = nullptr;
};

TEST_F(PactIncomeText, TheResearchPactLineShowsTheResearchGained) {
    ASSERT_NEAR(bo->getResearchPerTurn(false), 4.32, 1e-12);
    setTurn(10);
    pilgrims->getDiplomacy().enterResearchPact(*bo);
    struct Case {
        unsigned int turn;
        const char* shown;
    };
    // 4 turns in: 4.32 x 0.05; 20 turns in: 4.32 x 0.1.
    for (const Case& k : std::vector<Case>{{14, "+0.2"}, {30, "+0.4"}}) {
        SCOPED_TRACE(k.turn);
        setTurn(k.turn);
        const std::string line = "<br/><icon texture='GUI/Bullet'/>Lab";
        EXPECT_EQ(pilgrims->getDiplomacy().getString(*bo, true),
                  line + " <style color='Green'/>" + k.shown + "<style color='Default'/>" +
                      " <icon texture='Resources/Research'/>");
        EXPECT_EQ(pilgrims->getDiplomacy().getString(*bo, false), line);
    }
    // The partner gains nothing from Ada, who researches nothing: +0.0, in
    // green as any gain that is not negative.
    EXPECT_EQ(bo->getDiplomacy().getString(*pilgrims, true),
              "<br/><icon texture='GUI/Bullet'/>Lab <style color='Green'/>+0.0<style color='Default'/>"
              " <icon texture='Resources/Research'/>");
}

TEST_F(PactIncomeText, BothPactsShowTheirOwnIncomeResearchFirst) {
    setTurn(10);
    pilgrims->getDiplomacy().enterTradingPact(*bo);
    pilgrims->getDiplomacy().enterResearchPact(*bo);
    setTurn(30);
    const std::string text = pilgrims->getDiplomacy().getString(*bo, true);
    const std::string research = "<br/><icon texture='GUI/Bullet'/>Lab <style color='Green'/>+0.4"
                                 "<style color='Default'/> <icon texture='Resources/Research'/>";
    const std::string trade =
        "<br/><icon texture='GUI/Bullet'/>Trade " +
        tarsune::world::Formatter::formatResource(pilgrims->getCreditsPerTurnFromTradingPact(*bo), true, true, false) +
        " <icon texture='Resources/Credits'/>";
    EXPECT_EQ(text, research + trade);
}

} // namespace
