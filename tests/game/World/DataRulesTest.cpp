#include <memory>

#include <gtest/gtest.h>

#include "game/World/City.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Modifiers.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitSpecManager.h"
#include "tests/game/World/GameTesting.h"

namespace {

using tarsune::world::Modifiers;
using tarsune::world::Unit;

// Rules of the game's own data set that speak of unit specs and of the land a
// unit stands on.
class DataRulesTest : public tarsune::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game = makeEmpty(true);
    }

    void TearDown() override {
        game.reset();
        GameTest::TearDown();
    }

    std::unique_ptr<tarsune::world::World> game;
};

TEST_F(DataRulesTest, BastionSoldiersHitHarder) {
    const Modifiers& bastion = game->getFactionManager().get("Bastion").getModifiers();
    const Modifiers& concord = game->getFactionManager().get("Concord").getModifiers();
    const struct {
        const char* unitType;
        const Modifiers* faction;
        double factor;
    } cases[] = {
        {"Tank0", &bastion, 1.1}, {"Trooper0", &bastion, 1.1}, {"Settler", &bastion, 1.0}, {"Trooper0", &concord, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitType);
        double factor = 1.0;
        c.faction->modifyBasePowerMultiplier(factor, *game->getUnitSpecManager().get(c.unitType, "None", "None", "None"));
        EXPECT_NEAR(factor, c.factor, 1e-12);
    }
}

TEST_F(DataRulesTest, BastionDefendsItsOwnLandHarder) {
    auto* bastion = new tarsune::world::Player(*game, "Ada", "Bastion");
    game->getPlayerManager().add(bastion);
    tarsune::world::Territory land(*game);
    const tarsune::world::UnitSpec& spec = *game->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    Unit defender(*game, spec, land, *bastion);
    Unit attacker(*game, spec, land, *bastion);
    tarsune::world::City city(*game);
    city.setPlayer(bastion);
    const Modifiers& rules = game->getFactionManager().get("Bastion").getModifiers();
    const auto factor = [&](unsigned int state) {
        defender.setBattleState(state);
        double value = 1.0;
        rules.modifyBasePowerMultiplier(value, defender, &attacker);
        return value;
    };
    // Its soldiers' 10% everywhere, 15% more defending its own land.
    EXPECT_DOUBLE_EQ(factor(Unit::DEFENDING), 1.1);
    land.setControllingCity(&city);
    EXPECT_DOUBLE_EQ(factor(Unit::DEFENDING), 1.25);
    EXPECT_DOUBLE_EQ(factor(Unit::ATTACKING), 1.1);
    land.setControllingCity(nullptr);
}

} // namespace
