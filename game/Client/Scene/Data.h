#pragma once

#include <string>

#include "game/Client/Core/Data.h"

namespace orvek::audio {
class Audio;
}

namespace orvek::cinematics {
class Cinematics;
}

namespace orvek::video {
class Video;
}

namespace tarsune::client::scene {

class HeightfieldManager;
class Video;

// The client scene layer of the data loader, the layer of the resource
// folders of the video, audio and cinematics modules: after the core layer's
// steps it fills the modules' managers from the data folders.
class Data : public tarsune::client::core::Data {
public:
    Data(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics, orvek::video::Video& video,
         orvek::core::Core& core, tarsune::world::World& world);
    // With the client's video module the loader also fills its heightfield
    // stamps from "Scene/Heightfields/".
    Data(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics, Video& video,
         orvek::core::Core& core, tarsune::world::World& world);
    ~Data() override;

    void loadThreadMain(const std::string& directory) override;

private:
    // Shaders, meshes, materials, textures and animations, each folder on all hardware threads.
    void loadVideo(const std::string& directory);
    // Sounds, the sound tracks of clips, music, and spoken sounds streamed as
    // music, each folder on the loading thread itself.
    void loadAudio(const std::string& directory);
    // The clips, on all hardware threads.
    void loadCinematics(const std::string& directory);

    orvek::audio::Audio& audio;
    orvek::cinematics::Cinematics& cinematics;
    orvek::video::Video& video;
    HeightfieldManager* heightfields = nullptr;
};

} // namespace tarsune::client::scene
