/*
 * Shares a fixed number of OpenAL channels among any number of sound and music sources. Sources
 * register in one of two lists, and each update retires those whose channel has played out, sorts
 * and caps the list, and binds waiting sources to free channels. A background thread keeps the
 * bound music sources supplied with decoded buffers. The music list and its channels are therefore
 * guarded by streamMutex, while the sound list has no lock and must stay on one thread.
 */
#include "engine/Audio/Mixer.h"

#include <vector>

#include <iterator>
#include <system_error>

#include <AL/al.h>

#include "engine/Audio/Music.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Audio/Sound.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Clock.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"

namespace orvek::audio {

namespace {

// A value that is none of OpenAL's source states: a channel whose state
// cannot be read keeps it and counts as taken.
constexpr ALint STATE_UNKNOWN = 0;

// Without a channel (-1), or when OpenAL cannot read the state, the result stays STATE_UNKNOWN, so
// a waiting source is not mistaken for one that has played out.
ALint stateOf(int channel) {
    ALint state = STATE_UNKNOWN;
    if (channel != -1) {
        alGetSourcei(static_cast<ALuint>(channel), AL_SOURCE_STATE, &state);
    }
    return state;
}

} // namespace

Mixer::Mixer()
    : context(nullptr),
      device(nullptr),
      listenerDirection(0.0f, 0.0f, 0.0f, 1.0f),
      listenerPosition(0.0f, 0.0f, 0.0f, 1.0f),
      listenerUp(0.0f, 0.0f, 0.0f, 1.0f),
      listenerVelocity(0.0f, 0.0f, 0.0f, 1.0f),
      streamQuit(false),
      referenceDistance(1.0f),
      rolloffFactor(1.0f) {
    device = alcOpenDevice(nullptr);
    if (device != nullptr) {
        context = alcCreateContext(device, nullptr);
        if (context != nullptr) {
            alcMakeContextCurrent(context);
        }
    }
    // Not fatal: construction goes on with null pointers, which the clean-up code checks before it
    // destroys or closes anything.
    if (device == nullptr || context == nullptr) {
        ORVEK_WARNING("Could not initialize audio system.");
    }
    // Reading the error clears it, so that an old one is not taken for a later call's.
    alGetError();
    setVolume(1.0f, "");
    // The setters hand the starting values to OpenAL; the initialisers above only stored them.
    setListenerPosition(orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    // Facing along +x with +z up, in place of OpenAL's default of -z and +y.
    setListenerOrientation(orvek::core::Vector(1.0f, 0.0f, 0.0f, 1.0f), orvek::core::Vector(0.0f, 0.0f, 1.0f, 1.0f));
    setListenerVelocity(orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    initSound();
    try {
        initMusic();
    } catch (...) {
        // The destructor does not run for a mixer that was never built.
        alDeleteSources(static_cast<ALsizei>(musicChannels.size()), musicChannels.data());
        quitSound();
        // The context is released before it is destroyed, and destroyed before its device closes,
        // as OpenAL requires.
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
        throw;
    }
}

Mixer::~Mixer() {
    // Managed sources belong to the mixer: the ones still playing or paused
    // go with it (each takes itself off the lists as it goes).
    for (std::list<Source*>* sources : {&soundSources, &musicSources}) {
        // Collected first, because each delete changes the list being walked.
        std::vector<Source*> managed;
        for (Source* source : *sources) {
            if (source->isManaged()) {
                managed.push_back(source);
            }
        }
        for (Source* source : managed) {
            delete source;
        }
    }
    // The stream thread makes OpenAL calls, so it is joined before the context goes.
    quitMusic();
    quitSound();
    alcMakeContextCurrent(nullptr);
    if (context != nullptr) {
        alcDestroyContext(context);
    }
    if (device == nullptr || alcCloseDevice(device) == ALC_FALSE) {
        ORVEK_WARNING("Could not close audio device.");
    }
}

void Mixer::initSound() {
    // Entries stay 0 if generation fails. Zero names no source, so its state cannot be read and
    // getAvailableSource passes over it.
    soundChannels.resize(CHANNELS_SOUND, 0);
    alGetError();
    alGenSources(static_cast<ALsizei>(soundChannels.size()), soundChannels.data());
    if (alGetError() == AL_OUT_OF_MEMORY) {
        ORVEK_WARNING("Out of memory.");
    }
}

void Mixer::initMusic() {
    musicChannels.resize(CHANNELS_MUSIC, 0);
    alGetError();
    alGenSources(static_cast<ALsizei>(musicChannels.size()), musicChannels.data());
    if (alGetError() == AL_OUT_OF_MEMORY) {
        ORVEK_WARNING("Out of memory.");
    }
    try {
        // Started last, once the channels exist. A failure becomes the engine's exception, on
        // which the constructor undoes its work.
        streamThread = std::thread(&Mixer::streamThreadMain, this);
    } catch (const std::system_error& error) {
        ORVEK_THROW(error.what());
    }
}

void Mixer::quitSound() {
    alDeleteSources(static_cast<ALsizei>(soundChannels.size()), soundChannels.data());
}

void Mixer::quitMusic() {
    {
        // The lock ends with this block: joining while holding it would deadlock, since the thread
        // needs the mutex to see streamQuit.
        std::lock_guard<std::recursive_mutex> lock(streamMutex);
        streamQuit = true;
    }
    if (streamThread.joinable()) {
        streamThread.join();
    }
    alDeleteSources(static_cast<ALsizei>(musicChannels.size()), musicChannels.data());
}

void Mixer::update(double seconds) {
    updateSoundSources(seconds);
    updateMusicSources(seconds);
}

void Mixer::add(SoundSource& source) { soundSources.push_back(&source); }

void Mixer::remove(SoundSource& source) {
    if (source.getID() != -1) {
        // Stopping puts the channel in a state that getAvailableSource accepts, which is all it
        // takes to return it to the pool.
        alSourceStop(static_cast<ALuint>(source.getID()));
        source.setID(-1);
    }
    soundSources.remove(&source);
}

void Mixer::add(MusicSource& source) {
    std::lock_guard<std::recursive_mutex> lock(streamMutex);
    musicSources.push_back(&source);
}

void Mixer::remove(MusicSource& source) {
    // The mutex is recursive because a source can be removed from within stopMusic or an update,
    // which already hold it.
    std::lock_guard<std::recursive_mutex> lock(streamMutex);
    if (source.getID() != -1) {
        alSourceStop(static_cast<ALuint>(source.getID()));
        // Takes the queued buffers off the channel before their music is closed. OpenAL refuses
        // this on a playing source, hence the stop first.
        alSourcei(static_cast<ALuint>(source.getID()), AL_BUFFER, 0);
        // The music the channel played, which may differ from the one set
        // on the source since.
        if (source.getStreamedMusic() != nullptr) {
            source.getStreamedMusic()->close();
            source.setStreamedMusic(nullptr);
        }
        source.setID(-1);
    }
    musicSources.remove(&source);
}

// Only the empty group reaches OpenAL, as the listener's gain over everything; the other groups
// are just stored for getVolume.
void Mixer::setVolume(float gain, const std::string& group) {
    volumes[group] = gain;
    if (group.empty()) {
        alListenerf(AL_GAIN, gain);
    }
}

// A group that was never set gets the empty group's value: with that at 0.5, an unknown group also
// gives 0.5.
float Mixer::getVolume(const std::string& group) const {
    auto found = volumes.find(group);
    if (found == volumes.end()) {
        found = volumes.find("");
    }
    return found != volumes.end() ? found->second : 1.0f;
}

void Mixer::setListenerPosition(const orvek::core::Vector& position) {
    listenerPosition = position;
    alListener3f(AL_POSITION, position.getX(), position.getY(), position.getZ());
    for (auto it = soundSources.begin(); it != soundSources.end();) {
        // The iterator moves on before the call, as the source may leave the list during it;
        // erasing from a std::list invalidates only the erased element's iterator. The other loops
        // of this form do the same.
        Source* source = *it++;
        source->refresh();
    }
}

void Mixer::setListenerOrientation(const orvek::core::Vector& at, const orvek::core::Vector& up) {
    listenerDirection = at;
    listenerUp = up;
    // OpenAL expects six values in one array, the viewing direction first and then the up vector.
    const ALfloat values[6] = {at.getX(), at.getY(), at.getZ(), up.getX(), up.getY(), up.getZ()};
    alListenerfv(AL_ORIENTATION, values);
}

void Mixer::setListenerVelocity(const orvek::core::Vector& velocity) {
    listenerVelocity = velocity;
    alListener3f(AL_VELOCITY, velocity.getX(), velocity.getY(), velocity.getZ());
}

void Mixer::fadeOutSound(double seconds) {
    for (auto it = soundSources.begin(); it != soundSources.end();) {
        Source* source = *it++;
        source->fadeOut(seconds);
    }
}

void Mixer::fadeOutMusic(double seconds) {
    // Held for the whole walk, because the stream thread goes through the same list.
    std::lock_guard<std::recursive_mutex> lock(streamMutex);
    for (auto it = musicSources.begin(); it != musicSources.end();) {
        Source* source = *it++;
        source->fadeOut(seconds);
    }
}

// Paused sources are left alone by stop and so can remain in the list.
void Mixer::stopSound() {
    for (auto it = soundSources.begin(); it != soundSources.end();) {
        Source* source = *it++;
        source->stop();
    }
}

void Mixer::stopMusic() {
    std::lock_guard<std::recursive_mutex> lock(streamMutex);
    for (auto it = musicSources.begin(); it != musicSources.end();) {
        Source* source = *it++;
        source->stop();
    }
}

// True for any listed source, including one that is paused or still waiting for a channel.
bool Mixer::isPlayingSound() const { return !soundSources.empty(); }

bool Mixer::isPlayingMusic() {
    std::lock_guard<std::recursive_mutex> lock(streamMutex);
    return !musicSources.empty();
}

void Mixer::updateSoundSources(double seconds) {
    if (soundChannels.empty()) {
        return;
    }
    // The order matters: ended sources give up their channels first, then the list is cut to the
    // number of channels, and only then are the free channels handed out.
    removeDeadSources(soundSources);
    sortAndCapSources(soundSources, CHANNELS_SOUND, false);
    for (auto it = soundSources.begin(); it != soundSources.end();) {
        Source* source = *it++;
        // True means the source came in without a channel, not that it got one, hence the check
        // for -1 inside.
        if (updateSourceID(*source, soundChannels)) {
            if (source->getID() == -1) {
                // No channel was free: the source waits.
                continue;
            }
            Sound* sound = static_cast<SoundSource*>(source)->getSound();
            // The channel last played another source to its end.
            alSourceRewind(static_cast<ALuint>(source->getID()));
            alSourcei(static_cast<ALuint>(source->getID()), AL_BUFFER,
                      sound != nullptr ? static_cast<ALint>(sound->getBuffer()) : 0);
            // A source bound in this pass starts with no time elapsed; one bound earlier is given
            // the full step.
            source->update(0.0);
        } else {
            source->update(seconds);
        }
    }
}

void Mixer::updateMusicSources(double seconds) {
    if (musicChannels.empty()) {
        return;
    }
    // Held from binding to queueing, so that the stream thread does not meet a half-prepared
    // channel.
    std::lock_guard<std::recursive_mutex> lock(streamMutex);
    removeDeadSources(musicSources);
    sortAndCapSources(musicSources, CHANNELS_MUSIC, true);
    for (auto it = musicSources.begin(); it != musicSources.end();) {
        Source* source = *it++;
        if (updateSourceID(*source, musicChannels)) {
            if (source->getID() == -1) {
                // Bound only once a channel is free; the music stays closed.
                continue;
            }
            const ALuint channel = static_cast<ALuint>(source->getID());
            alSourceRewind(channel);
            alSourcei(channel, AL_BUFFER, 0);
            auto* musicSource = static_cast<MusicSource*>(source);
            Music* music = musicSource->getMusic();
            // A repeating source rebound after its music changed leaves the
            // old one closed.
            if (musicSource->getStreamedMusic() != nullptr && musicSource->getStreamedMusic() != music) {
                musicSource->getStreamedMusic()->close();
            }
            // Remembered apart from getMusic(), which may change while the channel still plays
            // this one.
            musicSource->setStreamedMusic(music);
            if (music != nullptr) {
                music->open();
                // If the music did not open, nothing is queued and the channel stays empty.
                if (music->isOpen()) {
                    alSourceQueueBuffers(channel, 2, music->getBuffers().data());
                }
            }
            source->update(0.0);
        } else {
            source->update(seconds);
        }
    }
}

// Ends the sources whose channel OpenAL reports as stopped; playing, paused and waiting ones are
// passed over.
void Mixer::removeDeadSources(std::list<Source*>& sources) const {
    for (auto it = sources.begin(); it != sources.end();) {
        Source* source = *it++;
        if (stateOf(source->getID()) != AL_STOPPED) {
            continue;
        }
        if (source->isRepeating()) {
            // Giving up the channel is what repeats the source: the binding step of the same
            // update treats it as waiting, rewinds a free channel and fills it again.
            source->setID(-1);
        } else {
            source->stop();
        }
    }
}

// Drops sources from the back of the sorted list until it fits: with five sources and a cap of 3,
// the last two go. Each turn of the loop must shorten the list, or it would not end.
void Mixer::sortAndCapSources(std::list<Source*>& sources, unsigned int cap, bool music) {
    sources.sort(PointerLess<Source>());
    while (sources.size() > cap) {
        Source* last = sources.back();
        if (last->getID() == -1 && !last->isManaged()) {
            // Dropped without being stopped: it stays marked as playing, silent.
            sources.pop_back();
            continue;
        }
        // A playing source stops, frees its channel and leaves the list; a
        // managed one is deleted with it.
        last->stop();
        // After stop() a managed source may be deleted, so the pointer is only compared until the
        // list shows that the source still exists.
        if (!sources.empty() && sources.back() == last) {
            // Still there: paused (stop leaves it alone) or a managed source
            // without a channel that did not play.
            detach(*last, music);
        }
    }
}

// Takes a source off its channel and list without going through its stop(). For music the caller
// must hold streamMutex, as updateMusicSources does.
void Mixer::detach(Source& source, bool music) {
    if (source.getID() != -1) {
        const ALuint channel = static_cast<ALuint>(source.getID());
        alSourceStop(channel);
        if (music) {
            alSourcei(channel, AL_BUFFER, 0);
            // Valid only because the flag matches the list that the source came from.
            auto& musicSource = static_cast<MusicSource&>(source);
            if (musicSource.getStreamedMusic() != nullptr) {
                musicSource.getStreamedMusic()->close();
                musicSource.setStreamedMusic(nullptr);
            }
        }
        source.setID(-1);
    }
    auto& sources = music ? musicSources : soundSources;
    sources.remove(&source);
}

// Returns the first channel that is stopped or has not been started, or -1. The pool keeps no
// record of its own: the OpenAL state alone decides, so a paused channel counts as taken.
int Mixer::getAvailableSource(const std::vector<unsigned int>& pool) const {
    for (unsigned int channel : pool) {
        const ALint state = stateOf(static_cast<int>(channel));
        if (state == AL_STOPPED || state == AL_INITIAL) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

bool Mixer::updateSourceID(Source& source, const std::vector<unsigned int>& pool) const {
    if (source.getID() != -1) {
        return false;
    }
    // May store -1 again when the pool is exhausted; the source then tries anew on the next
    // update.
    source.setID(getAvailableSource(pool));
    return true;
}

void Mixer::streamThreadMain() {
    for (;;) {
        // Waits before taking the lock, so the other threads can use the music list between
        // passes.
        orvek::core::Clock::delay(STREAM_INTERVAL);
        std::lock_guard<std::recursive_mutex> lock(streamMutex);
        if (streamQuit) {
            return;
        }
        for (Source* source : musicSources) {
            // A source without a channel has nothing queued to refill.
            if (source->getID() != -1) {
                streamSource(*static_cast<MusicSource*>(source));
            }
        }
    }
}

// Refills the buffers that have played out and queues them behind the rest. With two queued and
// one processed, that one comes off, gets the next piece of music and goes back while the other
// plays.
void Mixer::streamSource(MusicSource& source) {
    const ALuint channel = static_cast<ALuint>(source.getID());
    ALint processed = 0;
    alGetSourcei(channel, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0) {
        return;
    }
    // The music bound to the channel, whose buffers are the ones queued, and not the one set on
    // the source since.
    Music* music = source.getStreamedMusic();
    if (processed > 2) {
        // More than the music's two buffers played out: take them all off and
        // queue again only the music's own.
        ORVEK_WARNING("Source " + orvek::core::toString(static_cast<unsigned int>(channel)) + " processed " +
                      orvek::core::toString(static_cast<int>(processed)) + " buffers.");
    }
    std::vector<ALuint> buffers(static_cast<std::size_t>(processed), 0);
    alSourceUnqueueBuffers(channel, processed, buffers.data());
    for (ALuint buffer : buffers) {
        const bool own =
            music != nullptr && (buffer == music->getBuffers()[0] || buffer == music->getBuffers()[1]);
        // When stream() yields nothing more, the buffer stays off. The queue then runs dry, OpenAL
        // stops the channel, and the next update ends or repeats the source.
        if (own && music->stream(buffer)) {
            alSourceQueueBuffers(channel, 1, &buffer);
        }
    }
}

} // namespace orvek::audio
