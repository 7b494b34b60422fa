#pragma once

#include "engine/Scene/Scene.h"

namespace tarsune::client::scene {

// The base of the client's scenes: the map, the unit-design preview and the minimap.
class Scene : public orvek::scene::Scene {
public:
    Scene(orvek::video::Video& video, orvek::core::Core* core, orvek::audio::Audio* audio,
          orvek::input::Input* input);
    ~Scene() override;
};

} // namespace tarsune::client::scene
