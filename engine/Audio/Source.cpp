/*
 * Keeps the playback state of a voice and pushes it to its OpenAL channel. play() and pause() only
 * change flags and mixer membership; the channel itself starts or pauses in updatePlayback(),
 * which update() calls. Setters store their value at once but push it only while isPushing()
 * holds, so a value set without a channel reaches OpenAL with a later update(). stop() ends in
 * stopSteps(), which may delete a managed source, so its caller must not touch the source
 * afterwards.
 */
#include "engine/Audio/Source.h"

#include <AL/al.h>

#include "engine/Audio/Mixer.h"

namespace orvek::audio {

Source::Source(Mixer& mixer)
    : direction(0.0f, 0.0f, 0.0f, 1.0f),
      distance(0.0f),
      time(0.0),
      fadeInStart(0.0),
      fadeInDuration(0.0),
      fadeOutStart(0.0),
      fadeOutDuration(0.0),
      id(-1),
      managed(false),
      mixer(mixer),
      paused(false),
      pitch(1.0f),
      playing(false),
      position(mixer.getListenerPosition()),
      repeat(false),
      surround(false),
      velocity(0.0f, 0.0f, 0.0f, 1.0f),
      volume(1.0f) {}

Source::~Source() = default;

float Source::getPitch() const { return pitch; }

void Source::setRepeat(bool value) { repeat = value; }

void Source::release() {
    // Already inside the destructor: the source must not delete itself a second time.
    managed = false;
    if (playing) {
        stopSteps(false);
    } else if (paused) {
        removeFromMixer();
    }
}

bool Source::stopSteps(bool mayDelete) {
    playing = false;
    paused = false;
    // Leaves the mixer before a possible delete, so the mixer is not left holding a destroyed
    // source. With both flags cleared, release() in the destructor then has nothing to do.
    removeFromMixer();
    if (managed && mayDelete) {
        delete this;
        return false;
    }
    time = 0.0;
    fadeInDuration = 0.0;
    fadeOutStart = 0.0;
    fadeOutDuration = 0.0;
    return true;
}

void Source::play() {
    // A paused source has not left the mixer, so flipping the flags is enough; updatePlayback()
    // resumes the channel at the next update.
    if (paused) {
        paused = false;
        playing = true;
        return;
    }
    if (playing) {
        // A restart passes false, since a managed source would otherwise be deleted in the middle
        // of play().
        stopSteps(false);
    }
    // Set before addToMixer(), which may clear it again when there is nothing to play.
    playing = true;
    addToMixer();
}

void Source::pause() {
    paused = true;
    playing = false;
}

void Source::stop() {
    if (playing) {
        stopSteps(true);
    }
}

void Source::fadeIn(double seconds) {
    // Comes first: a restart goes through stopSteps(), which would wipe a fade set before it and
    // puts time back to 0.
    play();
    fadeInDuration = seconds;
    fadeInStart = time;
}

void Source::fadeOut(double seconds) {
    fadeOutDuration = seconds;
    fadeOutStart = time;
}

void Source::update(double seconds) {
    // Without a channel the time stands still too, so fades do not advance unheard.
    if (id == -1) {
        return;
    }
    // A paused source still needs this one push, as it is what pauses the channel.
    if (!playing) {
        updatePlayback();
        return;
    }
    time += seconds;
    updatePosition();
    updateDirection();
    updateVelocity();
    updatePitch();
    updateRepeat();
    updateReferenceDistance();
    updateRolloffFactor();
    updatePlayback();
    // Last: a fade-out that ends here stops the source, which may delete it.
    updateVolume();
}

void Source::refresh() {
    if (surround) {
        distance = (position - mixer.getListenerPosition()).getLength();
    } else {
        position = mixer.getListenerPosition();
        updatePosition();
    }
}

void Source::setPosition(const orvek::core::Vector& value) {
    position = value;
    // Set before refresh(), which would otherwise overwrite the new position with the listener's.
    surround = true;
    refresh();
    updatePosition();
}

void Source::setDirection(const orvek::core::Vector& value) {
    direction = value;
    updateDirection();
}

void Source::setVelocity(const orvek::core::Vector& value) {
    velocity = value;
    updateVelocity();
}

void Source::setPitch(float value) {
    pitch = value;
    updatePitch();
}

void Source::setVolume(float value) {
    volume = value;
    updateVolume();
}

void Source::updateDirection() const {
    if (isPushing()) {
        alSource3f(static_cast<ALuint>(id), AL_DIRECTION, direction.getX(), direction.getY(), direction.getZ());
    }
}

void Source::updatePitch() const {
    if (isPushing()) {
        alSourcef(static_cast<ALuint>(id), AL_PITCH, pitch);
    }
}

void Source::updatePlayback() const {
    if (id == -1) {
        return;
    }
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(id), AL_SOURCE_STATE, &state);
    // A channel starts from its first sample once bound (the mixer rewinds it
    // then) and goes on where it was once resumed. A stopped channel has
    // played out: the mixer's next pass ends the source, and playing it here
    // would start the sound over when it ended just after that pass looked.
    if (paused && state == AL_PLAYING) {
        alSourcePause(static_cast<ALuint>(id));
    } else if (playing && (state == AL_INITIAL || state == AL_PAUSED)) {
        alSourcePlay(static_cast<ALuint>(id));
    }
}

void Source::updatePosition() const {
    if (isPushing()) {
        alSource3f(static_cast<ALuint>(id), AL_POSITION, position.getX(), position.getY(), position.getZ());
    }
}

void Source::updateReferenceDistance() const {
    if (isPushing()) {
        alSourcef(static_cast<ALuint>(id), AL_REFERENCE_DISTANCE, mixer.getReferenceDistance());
    }
}

void Source::updateRepeat() const {}

void Source::updateRolloffFactor() const {
    if (isPushing()) {
        alSourcef(static_cast<ALuint>(id), AL_ROLLOFF_FACTOR, mixer.getRolloffFactor());
    }
}

void Source::updateVelocity() const {
    if (isPushing()) {
        alSource3f(static_cast<ALuint>(id), AL_VELOCITY, velocity.getX(), velocity.getY(), velocity.getZ());
    }
}

void Source::updateVolume() {
    if (!isPushing()) {
        return;
    }
    double gain = volume;
    if (fadeInDuration > 0.0) {
        if (time - fadeInStart < fadeInDuration) {
            // Rises linearly from 0: with volume 0.8 and a 2 s fade, 0.5 s after its start the
            // gain is 0.8 * 0.25 = 0.2.
            gain *= (time - fadeInStart) / fadeInDuration;
        } else {
            fadeInDuration = 0.0;
        }
    }
    if (fadeOutDuration > 0.0) {
        // Falls linearly and multiplies with a fade-in still running: 1 s into a 4 s fade-out
        // leaves a factor of 0.75.
        gain *= 1.0 - (time - fadeOutStart) / fadeOutDuration;
        if (gain <= 0.0) {
            stop();
            // Nothing may follow stop() here, as a managed source no longer exists.
            return;
        }
    }
    alSourcef(static_cast<ALuint>(id), AL_GAIN, static_cast<float>(gain) * mixer.getVolume(volumeGroup));
}

} // namespace orvek::audio
