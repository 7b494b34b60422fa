#pragma once

namespace tarsune::world {

class World;

// The planetary news raised once per turn.
class PlanetaryNews {
public:
    explicit PlanetaryNews(World& world);
    ~PlanetaryNews();
    PlanetaryNews(const PlanetaryNews&) = delete;
    PlanetaryNews& operator=(const PlanetaryNews&) = delete;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace tarsune::world
