#pragma once

#include "engine/Core/XMLDataManager.h"
#include "game/World/Attribute.h"

namespace tarsune::world {

// A name-keyed registry of attribute records, one per child element.
class Attributes : public orvek::core::XMLDataManager<Attribute> {
public:
    Attributes();
    ~Attributes() override;
};

} // namespace tarsune::world
