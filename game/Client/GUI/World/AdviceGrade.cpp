/*
 * Grades a player's score of one category against the average of the rivals that are neither
 * native nor defeated. The functions for research, military and economy each choose a score getter
 * and a figure and pass both to the shared calculation, which keeps no state between calls.
 */
#include "game/Client/GUI/World/AdviceGrade.h"

#include <algorithm>

#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Statistics.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world {

unsigned int AdviceGrade::of(const tarsune::world::World& world, const tarsune::world::Player& player, Score score,
                             double figure) {
    // Written as a negation so that a NaN figure also ends in grade 0.
    if (!(figure > 0.0)) {
        return 0;
    }
    const double own = (player.getStatistics().*score)();
    double sum = 0.0;
    unsigned int count = 0;
    for (const tarsune::world::Player* other : world.getPlayerManager().getItems()) {
        if (other != nullptr && other != &player && !other->isNative() && !other->isDefeated()) {
            sum += (other->getStatistics().*score)();
            ++count;
        }
    }
    // Stops before the division below could run with a sum of 0.
    if (!(own > 0.0) || count == 0 || !(sum > 0.0)) {
        return MIDDLE;
    }
    // The ratio is own score over the rivals' average: 30 against 20 and 40 gives 30 / 60 * 2 =
    // 1.0.
    return std::max(1u, tarsune::world::Statistics::getGradeFromScoreAgainstOthers(own / sum * count));
}

unsigned int AdviceGrade::research(const tarsune::world::World& world, const tarsune::world::Player& player) {
    return of(world, player, &tarsune::world::Statistics::getResearchScore, player.getResearchPerTurn(true));
}

unsigned int AdviceGrade::military(const tarsune::world::World& world, const tarsune::world::Player& player) {
    return of(world, player, &tarsune::world::Statistics::getMilitaryScore,
              static_cast<double>(player.getUnits().size()));
}

unsigned int AdviceGrade::economy(const tarsune::world::World& world, const tarsune::world::Player& player) {
    return of(world, player, &tarsune::world::Statistics::getEconomyScore,
              static_cast<double>(player.getCities().size()));
}

// Looks through contacts, while the grade compares with unmet factions too.
bool AdviceGrade::knowsRival(const tarsune::world::Player& player) {
    for (const tarsune::world::Player* contact : player.getContacts()) {
        if (contact != nullptr && contact != &player && !contact->isNative() && !contact->isDefeated()) {
            return true;
        }
    }
    return false;
}

} // namespace tarsune::client::gui::world
