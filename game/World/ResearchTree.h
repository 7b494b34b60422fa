#pragma once

namespace tarsune::world {

class World;

// The research tree laid out per game from the world seed.
class ResearchTree {
public:
    explicit ResearchTree(World& world);
    ~ResearchTree();
    ResearchTree(const ResearchTree&) = delete;
    ResearchTree& operator=(const ResearchTree&) = delete;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace tarsune::world
