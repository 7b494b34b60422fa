#include "game/Client/Scene/Scene.h"

namespace tarsune::client::scene {

Scene::Scene(orvek::video::Video& video, orvek::core::Core* core, orvek::audio::Audio* audio,
             orvek::input::Input* input)
    : orvek::scene::Scene(video, core, audio, input) {}

Scene::~Scene() = default;

} // namespace tarsune::client::scene
