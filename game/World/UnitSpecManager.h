#pragma once

#include <string>
#include <vector>

#include "engine/Core/DataManager.h"
#include "game/World/UnitSpec.h"

namespace tarsune::world {

class World;

// Every unit spec that can exist, by its name: each unit type with each
// weapon that has a branch for its category, each device and each armour.
// Built once after the world's content is loaded.
class UnitSpecManager : public orvek::core::DataManager<UnitSpec> {
public:
    explicit UnitSpecManager(World& world);
    ~UnitSpecManager() override;

    // Builds and stores every allowed spec. A failing spec's construction
    // passes through; the specs stored before it stay.
    void set();
    using orvek::core::DataManager<UnitSpec>::set;
    // The unit spec of the four part names; throws "... does not exist." when
    // there is none.
    UnitSpec* get(const std::string& unitType, const std::string& weaponType, const std::string& deviceType,
                  const std::string& armorType) const;
    using orvek::core::DataManager<UnitSpec>::get;

    // Every spec, ordered by name.
    std::vector<UnitSpec*> getAll() const;
    std::size_t getCount() const;

private:
    World& world;
};

} // namespace tarsune::world
