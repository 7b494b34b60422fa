#pragma once

#include <string>

#include "game/Client/Core/Data.h"

namespace tarsune::client::scene {

// The client scene layer of the data loader, the layer of the resource
// folders of the video, audio and cinematics modules. The client has none of
// those modules yet, so its body runs the core layer's steps and adds none.
class Data : public tarsune::client::core::Data {
public:
    Data(orvek::core::Core& core, tarsune::world::World& world);
    ~Data() override;

    void loadThreadMain(const std::string& directory) override;
};

} // namespace tarsune::client::scene
