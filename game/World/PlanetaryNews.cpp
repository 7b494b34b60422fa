/*
 * Counts down turns and deals news numbers, drawing the next delay before any new deck, so that
 * equal generator states give equal schedules.
 */
#include "game/World/PlanetaryNews.h"

#include "engine/Core/Rand.h"

namespace tarsune::world {

PlanetaryNews::PlanetaryNews(World& world) : turnsRemaining(0), world(world) {
    turnsRemaining = rollTurnsRemaining();
}

PlanetaryNews::~PlanetaryNews() = default;

unsigned int PlanetaryNews::rollTurnsRemaining() const {
    return orvek::core::getThreadRand()._get(TURNS_MIN, TURNS_MAX);
}

void PlanetaryNews::process() {
    // The test stops at 1, not 0: a countdown of 45 falls to 1 after 44 calls, and the 45th call
    // takes the item.
    if (turnsRemaining > 1) {
        --turnsRemaining;
        return;
    }
    turnsRemaining = rollTurnsRemaining();
    if (news.empty()) {
        // 0 to NEWS_COUNT - 1 in random order, each drawn from those left.
        news = orvek::core::getThreadRand().getSequence(NEWS_COUNT - 1);
    }
    const unsigned int number = news.back();
    news.pop_back();
    processNews(number);
}

void PlanetaryNews::processNews(unsigned int /*number*/) const {}

void PlanetaryNews::restart() {
    news.clear();
    turnsRemaining = rollTurnsRemaining();
}

} // namespace tarsune::world
