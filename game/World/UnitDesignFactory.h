#pragma once

namespace tarsune::world {

class World;

// Builds the players' unit designs.
class UnitDesignFactory {
public:
    explicit UnitDesignFactory(World& world);
    ~UnitDesignFactory();
    UnitDesignFactory(const UnitDesignFactory&) = delete;
    UnitDesignFactory& operator=(const UnitDesignFactory&) = delete;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace tarsune::world
