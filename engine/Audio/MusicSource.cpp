/*
 * Registers a streamed music with the mixer and works out its playing position. The duration comes
 * from the music that is set, but the time from the one streamed on the current channel, and the
 * two can differ after setMusic().
 */
#include "engine/Audio/MusicSource.h"

#include <mutex>

#include <AL/al.h>

#include "engine/Audio/Mixer.h"
#include "engine/Audio/Music.h"

namespace orvek::audio {

MusicSource::MusicSource(Mixer& mixer, Music* music) : Source(mixer), music(music), streamed(nullptr) {}

MusicSource::~MusicSource() { release(); }

double MusicSource::getDuration() const { return music != nullptr ? music->getDuration() : 0.0; }

double MusicSource::getTime() const {
    if (id == -1 || streamed == nullptr) {
        return 0.0;
    }
    ALfloat offset = 0.0f;
    ALint queued = 0;
    alGetSourcef(static_cast<ALuint>(id), AL_SEC_OFFSET, &offset);
    alGetSourcei(static_cast<ALuint>(id), AL_BUFFERS_QUEUED, &queued);
    // The decoder runs ahead of what is heard: at 10.0 s decoded, with two buffers of 0.186 s
    // queued and an offset of 0.05 s, the result is 9.678 s.
    return streamed->getTime() + offset - queued * streamed->getBufferDuration();
}

void MusicSource::seek(double) {}

void MusicSource::setMusic(Music* value) {
    std::lock_guard<std::recursive_mutex> lock(mixer.getStreamMutex());
    music = value;
}

void MusicSource::addToMixer() {
    if (music == nullptr) {
        playing = false;
        return;
    }
    mixer.add(*this);
    refresh();
}

void MusicSource::removeFromMixer() { mixer.remove(*this); }

} // namespace orvek::audio
