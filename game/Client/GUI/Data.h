#pragma once

#include <string>

#include "game/Client/Scene/Data.h"

namespace tarsune::client::gui {

// The outermost client layer of the data loader, the one the client
// application creates: runs the layers below under the timer "Loading" and
// marks loading complete.
class Data : public tarsune::client::scene::Data {
public:
    Data(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics, orvek::video::Video& video,
         orvek::core::Core& core, tarsune::world::World& world);
    // With the client's video module, which also takes the heightfield stamps.
    Data(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics,
         tarsune::client::scene::Video& video, orvek::core::Core& core, tarsune::world::World& world);
    ~Data() override;

    void loadThreadMain(const std::string& directory) override;
};

} // namespace tarsune::client::gui
