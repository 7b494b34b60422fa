#pragma once

#include <memory>

#include "engine/Core/GenericResourceFactory.h"
#include "engine/Core/ResourceManager.h"
#include "game/Client/Scene/Heightfield.h"

namespace tarsune::client::scene {

// The heightfield stamps by name: their path below "Scene/Heightfields/"
// without ".png".
class HeightfieldManager : public orvek::core::ResourceManager<Heightfield> {
public:
    HeightfieldManager();
    ~HeightfieldManager() override;

private:
    std::unique_ptr<orvek::core::GenericResourceFactory<Heightfield>> ownFactory;
};

} // namespace tarsune::client::scene
