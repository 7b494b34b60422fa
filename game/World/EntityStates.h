#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "engine/Core/XMLDataManager.h"
#include "game/World/EntityState.h"

namespace tarsune::world {

// The states of one data-defined type by name, filled from its "states"
// element; owns them.
class EntityStates : public orvek::core::XMLDataManager<EntityState> {
public:
    EntityStates();
    ~EntityStates() override;

    // Replaces the table with one state per child of the "states" element,
    // whatever its tag; a later state of a taken name replaces the earlier
    // one. Attributes of the element itself are read as one more state, which
    // fails for want of a name. On an error the states read before stay.
    void load(const boost::property_tree::ptree& tree);
};

} // namespace tarsune::world
