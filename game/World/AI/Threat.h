#pragma once

#include <array>

namespace tarsune::world::ai {

// The reach of a threat value: the territory itself, with its adjacent
// tiles, with its whole area (four steps) and within two tiles.
enum ThreatScope : unsigned int { TERRITORY = 0, NEIGHBORS = 1, AREA = 2, NEARBY = 3 };

// What a player knows of hostile and neutral power on and around one
// territory, one value per scope.
struct Threat {
    std::array<double, 4> maxPower{};
    std::array<double, 4> totalPower{};
    std::array<unsigned int, 4> unitCount{};
    std::array<double, 4> neutralPower{};
};

} // namespace tarsune::world::ai
