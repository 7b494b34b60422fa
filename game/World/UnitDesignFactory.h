#pragma once

#include <string>

#include "engine/Core/ResourceFactory.h"

namespace tarsune::world {

class UnitDesign;
class World;

// Builds the players' unit designs from design files, resolving their parts
// in the world's content managers.
class UnitDesignFactory : public orvek::core::ResourceFactory<UnitDesign> {
public:
    explicit UnitDesignFactory(World& world);
    ~UnitDesignFactory() override;
    UnitDesignFactory(const UnitDesignFactory&) = delete;
    UnitDesignFactory& operator=(const UnitDesignFactory&) = delete;

    World& getWorld() const { return world; }

    // The design read from the file, or null. A file that cannot be read or
    // names a part that does not exist is skipped with a warning; a design
    // that is not valid is skipped too, and its file removed when it lies in
    // the user's own design folder (never from the game's data).
    UnitDesign* createFromFile(const std::string& name, const std::string& path) override;

private:
    World& world;
};

} // namespace tarsune::world
