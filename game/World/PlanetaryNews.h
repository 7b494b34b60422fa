#pragma once

#include <vector>

namespace tarsune::world {

class World;

// The world's schedule of planet-wide news: every 45 to 55 turns the next
// item falls due, taken from a deck of the five news numbers dealt in random
// order. Taking an item changes nothing but the schedule. The schedule is not
// saved: a world built again starts a fresh countdown with an empty deck.
class PlanetaryNews {
public:
    static constexpr unsigned int NEWS_COUNT = 5;
    static constexpr unsigned int TURNS_MIN = 45;
    static constexpr unsigned int TURNS_MAX = 55;

    // An empty deck and a fresh countdown, drawn from the calling thread's
    // generator.
    explicit PlanetaryNews(World& world);
    ~PlanetaryNews();
    PlanetaryNews(const PlanetaryNews&) = delete;
    PlanetaryNews& operator=(const PlanetaryNews&) = delete;

    World& getWorld() const { return world; }
    // The numbers still to be dealt; the next item is the last.
    const std::vector<unsigned int>& getNews() const { return news; }
    unsigned int getTurnsRemaining() const { return turnsRemaining; }

    // A uniform number of turns from TURNS_MIN to TURNS_MAX, both included.
    unsigned int rollTurnsRemaining() const;
    // Advances the schedule by one processed turn: counts down, or, when the
    // item is due, draws the next delay, deals a new deck when the old one is
    // used up and takes the next item.
    void process();
    // A news item that falls due; no news number changes the world.
    void processNews(unsigned int number) const;
    // An empty deck and a fresh countdown from the calling thread's
    // generator, as a new schedule starts. A world starting a game or
    // loading one restarts its schedule once the generator follows from the
    // seed, so that the game does not depend on what the thread drew before
    // the world was built.
    void restart();

private:
    std::vector<unsigned int> news;
    unsigned int turnsRemaining;
    World& world;
};

} // namespace tarsune::world
