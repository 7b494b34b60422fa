/*
 * Declares the manager of advancements; its extern template makes including files rely on the
 * instantiation in the source file.
 */
#pragma once

#include "game/World/Advancement.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::Advancement>;

namespace tarsune::world {

class AdvancementManager : public WorldDataManager<Advancement> {
public:
    explicit AdvancementManager(orvek::core::ResourceFactory<Advancement>* factory);
    ~AdvancementManager() override;
};

} // namespace tarsune::world
