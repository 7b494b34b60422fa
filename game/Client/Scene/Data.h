#pragma once

#include <string>

#include "game/Client/Core/Data.h"

namespace tarsune::client::scene {

// The client scene layer of the data loader: after the core layer's steps it
// fills the resource managers of the video, audio and cinematics modules,
// each folder through setFromDirectory. The modules are not part of the
// client yet, so for now the layer adds no step of its own.
class Data : public tarsune::client::core::Data {
public:
    explicit Data(orvek::core::Core& core);
    ~Data() override;

    void loadThreadMain(const std::string& directory) override;
};

} // namespace tarsune::client::scene
