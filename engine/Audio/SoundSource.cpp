/*
 * Plays one sound through the channel held in id: joining the mixer and looping are handled here,
 * while the play, pause and fade logic sits in Source.
 */
#include "engine/Audio/SoundSource.h"

#include <AL/al.h>

#include "engine/Audio/Mixer.h"
#include "engine/Audio/Sound.h"

namespace orvek::audio {

SoundSource::SoundSource(Mixer& mixer, Sound* sound) : Source(mixer), sound(sound) {}

// Must be called here: release() uses removeFromMixer(), which is pure virtual again once the base
// destructor runs.
SoundSource::~SoundSource() { release(); }

double SoundSource::getDuration() const { return sound != nullptr ? sound->getDuration() : 0.0; }

double SoundSource::getTime() const {
    if (id == -1) {
        return 0.0;
    }
    ALfloat offset = 0.0f;
    alGetSourcef(static_cast<ALuint>(id), AL_SEC_OFFSET, &offset);
    return offset;
}

void SoundSource::seek(double) {}

void SoundSource::addToMixer() {
    if (sound == nullptr) {
        // Takes back the flag play() has just set, so a source without a sound does not count as
        // playing.
        playing = false;
        return;
    }
    mixer.add(*this);
    refresh();
}

void SoundSource::removeFromMixer() { mixer.remove(*this); }

void SoundSource::updateRepeat() const {
    if (isPushing()) {
        alSourcei(static_cast<ALuint>(id), AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
    }
}

} // namespace orvek::audio
