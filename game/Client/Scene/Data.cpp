#include "game/Client/Scene/Data.h"

namespace tarsune::client::scene {

Data::Data(orvek::core::Core& core) : tarsune::client::core::Data(core) {}

Data::~Data() {
    stopLoading();
}

void Data::loadThreadMain(const std::string& directory) {
    tarsune::client::core::Data::loadThreadMain(directory);
}

} // namespace tarsune::client::scene
