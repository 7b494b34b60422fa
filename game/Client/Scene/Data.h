#pragma once

#include <string>

#include "game/Client/Core/Data.h"

namespace orvek::video {
class Video;
}

namespace tarsune::client::scene {

// The client scene layer of the data loader, the layer of the resource
// folders of the video, audio and cinematics modules: after the core layer's
// steps it loads the shader and texture folders into the video module's
// managers, each on all hardware threads.
class Data : public tarsune::client::core::Data {
public:
    Data(orvek::video::Video& video, orvek::core::Core& core);
    ~Data() override;

    void loadThreadMain(const std::string& directory) override;

protected:
    orvek::video::Video& video;
};

} // namespace tarsune::client::scene
