/*
 * Hands the resource manager a factory this class owns, and clears the resources in the destructor
 * body, while that factory still exists.
 */
#include "game/Client/Scene/HeightfieldManager.h"

namespace tarsune::client::scene {

HeightfieldManager::HeightfieldManager()
    : orvek::core::ResourceManager<Heightfield>(nullptr),
      ownFactory(std::make_unique<orvek::core::GenericResourceFactory<Heightfield>>()) {
    factory = ownFactory.get();
    addExtension(".png");
}

HeightfieldManager::~HeightfieldManager() {
    clear(true);
}

} // namespace tarsune::client::scene
