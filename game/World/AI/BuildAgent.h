#pragma once

#include <string>

#include "game/World/AI/Agent.h"

namespace tarsune::world {
class City;
} // namespace tarsune::world

namespace tarsune::world::ai {

// Chooses the cities' production: the queue is replaced by the one producable
// that scores best under the strategy weights and the city's needs, bought at
// once when the player can pay. Native cities breed creatures and never buy.
// The cities call it when they are founded and after each completed item.
class BuildAgent : public Agent {
public:
    // The parts of the unit specs that native cities breed.
    static const std::string NATIVE_SPAWN;
    static const std::string NATIVE_DEFAULT;

    explicit BuildAgent(AI& ai);
    ~BuildAgent() override;

    // The choice for every city of the player, in order.
    void process() override;
    // The choice for one city of the player; nothing for a player a computer
    // does not control, or for a city of another player.
    void process(City& city);

    // Throws orvek::core::Exception naming what is missing when the data
    // holds a native faction but not the two unit specs its cities breed.
    static void checkData(const World& world);
};

} // namespace tarsune::world::ai
