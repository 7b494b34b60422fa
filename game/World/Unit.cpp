#include "game/World/Unit.h"

#include <array>
#include <utility>

#include "engine/Core/Exception.h"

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
    : orvek::core::Entity(static_cast<unsigned int>(-1)), orvek::core::StateMachine(STATE_IDLE), player(nullptr), spec(world), world(world) {}

Unit::~Unit() = default;

} // namespace tarsune::world
