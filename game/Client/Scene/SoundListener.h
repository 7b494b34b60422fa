#pragma once

#include <string>

namespace orvek::scene {
class Component;
}

namespace tarsune::client::scene {

// Told of every sound an object of a scene plays: a unit member, a weapon or
// an operation, once the object's own rules (the sounding member, a volume
// above 0, sighted ground) have let it be heard, whether or not an audio
// module plays it. Installed on the scene by whoever follows what is heard.
class SoundListener {
public:
    SoundListener() = default;
    SoundListener(const SoundListener&) = delete;
    SoundListener& operator=(const SoundListener&) = delete;
    virtual ~SoundListener() = default;

    virtual void onSoundPlayed(orvek::scene::Component& source, const std::string& name) = 0;
};

} // namespace tarsune::client::scene
