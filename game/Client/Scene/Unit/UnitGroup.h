#pragma once

#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/Container.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::unit {

class Unit;

// The scene node of one world unit: a formation of identical members laid out
// in rows from the unit type's group definition, hung below the node of the
// territory the unit stands on. Every change of the world unit re-parents the
// group and hands the unit's state down to the members.
class UnitGroup : public orvek::scene::Container, public orvek::core::Entity {
public:
    UnitGroup(const tarsune::world::Unit& unit, WorldScene& scene);
    ~UnitGroup() override;

    void refresh();
    const tarsune::world::Unit& getUnit() const { return unit; }
    const std::vector<Unit*>& getMembers() const { return members; }
    // The members' mean position relative to the group, (0, 0, 0, 1) without members.
    orvek::core::Vector getTransformedPosition() const;

private:
    const tarsune::world::Unit& unit;
    std::vector<Unit*> members;
    WorldScene& scene;
};

} // namespace tarsune::client::scene::unit
