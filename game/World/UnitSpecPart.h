#pragma once

#include "game/World/UnitSpec.h"
#include "game/World/World.h"

namespace tarsune::world {

class Player;

// What one part (weapon, armour, device) is worth to a unit spec: that unit spec with
// the part against the same spec without it. Fit puts the part on a copy,
// strip takes the part off another copy.
class UnitSpecPart {
public:
    template <typename Fit, typename Strip>
    static double getPower(const UnitSpec& spec, const Player* player, Fit fit, Strip strip) {
        UnitSpec with(spec);
        UnitSpec without(spec);
        fit(with);
        strip(without);
        return with.getPower(player) - without.getPower(player);
    }

    // The cost of the unit spec without the part counts with the given share.
    template <typename Fit, typename Strip>
    static double getCost(const UnitSpec& spec, const Player* player, Fit fit, Strip strip, double withoutShare) {
        UnitSpec with(spec);
        UnitSpec without(spec);
        fit(with);
        strip(without);
        const WorldParameters* parameters = &spec.getWorld()->getParameters();
        return with.getCost(parameters, player) - withoutShare * without.getCost(parameters, player);
    }
};

} // namespace tarsune::world
