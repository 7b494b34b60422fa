#include "game/World/Unit.h"

#include <array>
#include <utility>

#include "engine/Core/Exception.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

unsigned int Unit::getStateIDFromName(const std::string& name) {
    static const std::array<std::pair<const char*, unsigned int>, 9> states = {{{"Idle", 1},
                                                                              {"Appear", 2},
                                                                              {"Endure", 3},
                                                                              {"Remove", 4},
                                                                              {"Die", 5},
                                                                              {"Disappear", 6},
                                                                              {"Move", 8},
                                                                              {"Work", 9},
                                                                              {"Fight", 10}}};
    for (const auto& state : states) {
        if (name == state.first) {
            return state.second;
        }
    }
    ORVEK_THROW("Unknown state \"" + name + "\".");
}

Unit::Unit(World& world)
    : orvek::core::Entity(static_cast<unsigned int>(-1)), orvek::core::StateMachine(STATE_IDLE), spec(world), world(world) {}

Unit::Unit(World& world, const UnitSpec& spec, Territory& territory, Player& player)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      orvek::core::StateMachine(STATE_IDLE),
      spec(spec),
      player(&player),
      territory(&territory),
      world(world) {}

Unit::~Unit() = default;

double Unit::getCost() const {
    return spec.getCost(&world.getParameters(), player);
}

double Unit::getUpkeep() const {
    return spec.getUpkeep(player);
}

double Unit::getPower() const {
    return spec.getPower(player);
}

unsigned int Unit::getSight() const {
    const double sight = spec.getSight(player);
    return sight > 0.0 ? static_cast<unsigned int>(sight) : 0u;
}

} // namespace tarsune::world
