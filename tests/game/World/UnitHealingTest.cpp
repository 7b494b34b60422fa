// Healing over the game's own data set: what a damaged unit regains while it
// rests, out in the field and inside its city, turn after turn, and what the
// tip on damaged units tells the player about it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/UnitType.h"
#include "tests/game/World/GameTesting.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Found.h"

namespace {

using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

class UnitHealingTest : public tarsune::testing::GameTest {};

// A rifle squad of the player on the territory.
Unit& squad(tarsune::world::World& world, Player& owner, Territory& place) {
    const tarsune::world::UnitSpec& spec =
        testsupport::found(world.getUnitSpecManager().get("Trooper0", "Rifle", "None", "None"), "the rifle squad's spec");
    auto* unit = new Unit(world, spec, place, owner);
    world.getUnitManager().add(unit);
    return *unit;
}

// Free land of no city, away from the city given.
Territory* fieldAwayFrom(tarsune::world::World& world, const City& city) {
    for (Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory != nullptr && territory->isLand() && !territory->isBoundary() && territory->getCity() == nullptr &&
            territory->getUnits().empty() && world.getTileDistance(*territory, *city.getTerritory()) > 3) {
            return territory;
        }
    }
    return nullptr;
}

TEST_F(UnitHealingTest, ARestingUnitRegainsATenthATurnInTheFieldAndInItsCityAsTheTipSays) {
    auto world = makeGame(true, 1, 1);
    world->create(4242u);
    Player& ada = world->getPlayerManager().get(0);
    City* city = foundCity(*world, ada);
    ASSERT_NE(city, nullptr);
    Territory* field = fieldAwayFrom(*world, *city);
    ASSERT_NE(field, nullptr);

    const struct {
        const char* name;
        Territory* place;
        bool moves;
    } cases[] = {
        {"resting in the field", field, false},
        {"resting in its city", city->getTerritory(), false},
        {"moving every turn", field, true},
    };
    std::vector<Unit*> units;
    for (const auto& c : cases) {
        Unit& unit = squad(*world, ada, *c.place);
        unit.setHealth(0.5);
        units.push_back(&unit);
    }
    const double rate = units[0]->getType()->getHealingRate(&ada);
    ASSERT_DOUBLE_EQ(rate, 0.1);
    const int turns = 4;
    for (int turn = 1; turn <= turns; ++turn) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (cases[i].moves) {
                // What a move leaves: movement spent.
                units[i]->setMovement(0.0);
            }
        }
        world->process();
        for (std::size_t i = 0; i < units.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].name) + ", turn " + std::to_string(turn));
            EXPECT_NEAR(units[i]->getHealth(), cases[i].moves ? 0.5 : 0.5 + turn * rate, 1e-9);
        }
    }

    // The tip says the rate the rules give, and no more: a city heals as fast
    // as the field, so it promises nothing of a city.
    const std::string percent = orvek::core::toString(rate * 100.0) + "%";
    const struct {
        const char* language;
        const char* city;
    } languages[] = {{"English", "city"}, {"German", "Stadt"}};
    for (const auto& l : languages) {
        orvek::core::LanguageManager table("language");
        table.setFromDirectory((testsupport::DATA / "Core" / "Languages" / l.language).string() + "/");
        const std::string* tip = table.contains("Tips/14Description");
        ASSERT_NE(tip, nullptr) << l.language;
        EXPECT_NE(tip->find(percent), std::string::npos) << l.language << ": " << *tip;
        EXPECT_EQ(tip->find(l.city), std::string::npos) << l.language << ": " << *tip;
    }
}

} // namespace
