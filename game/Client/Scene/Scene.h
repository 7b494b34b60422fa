#pragma once

#include <string>

#include "engine/Scene/Scene.h"

namespace tarsune::client::scene {

class SoundListener;

// The base of the client's scenes: the map, the unit-design preview and the minimap.
class Scene : public orvek::scene::Scene {
public:
    Scene(orvek::video::Video& video, orvek::core::Core* core, orvek::audio::Audio* audio,
          orvek::input::Input* input);
    ~Scene() override;

    // Not owned; none unless set.
    void setSoundListener(SoundListener* value) { soundListener = value; }
    SoundListener* getSoundListener() const { return soundListener; }
    // Tells the listener, if there is one, that the object plays the sound.
    void tellSoundPlayed(orvek::scene::Component& source, const std::string& name) const;

private:
    SoundListener* soundListener = nullptr;
};

} // namespace tarsune::client::scene
