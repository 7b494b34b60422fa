/*
 * Declares the manager of ModificationType resources and stops including sources from
 * instantiating its base template themselves, since the matching source file does that.
 */
#pragma once

#include "game/World/ModificationType.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::ModificationType>;

namespace tarsune::world {

class ModificationTypeManager : public WorldDataManager<ModificationType> {
public:
    explicit ModificationTypeManager(orvek::core::ResourceFactory<ModificationType>* factory);
    ~ModificationTypeManager() override;
};

} // namespace tarsune::world
