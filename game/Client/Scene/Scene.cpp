#include "game/Client/Scene/Scene.h"

#include "game/Client/Scene/SoundListener.h"

namespace tarsune::client::scene {

Scene::Scene(orvek::video::Video& video, orvek::core::Core* core, orvek::audio::Audio* audio,
             orvek::input::Input* input)
    : orvek::scene::Scene(video, core, audio, input) {}

Scene::~Scene() = default;

void Scene::tellSoundPlayed(orvek::scene::Component& source, const std::string& name) const {
    if (soundListener != nullptr) {
        soundListener->onSoundPlayed(source, name);
    }
}

} // namespace tarsune::client::scene
