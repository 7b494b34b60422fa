#pragma once

namespace tarsune::world {

class World;

// The world's global pollution intensity, 0 to 1.
class Pollution {
public:
    explicit Pollution(World& world);
    ~Pollution();
    Pollution(const Pollution&) = delete;
    Pollution& operator=(const Pollution&) = delete;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace tarsune::world
