#include "game/Client/Scene/Data.h"

namespace tarsune::client::scene {

Data::Data(orvek::core::Core& core, tarsune::world::World& world) : tarsune::client::core::Data(core, world) {}

Data::~Data() {
    stopLoading();
}

void Data::loadThreadMain(const std::string& directory) {
    tarsune::client::core::Data::loadThreadMain(directory);
}

} // namespace tarsune::client::scene
