#pragma once

namespace tarsune::world {

class World;

// The content definitions in display order.
class Sorter {
public:
    explicit Sorter(World& world);
    ~Sorter();
    Sorter(const Sorter&) = delete;
    Sorter& operator=(const Sorter&) = delete;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace tarsune::world
