#pragma once

#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <AL/alc.h>

#include "engine/Core/Vector.h"

namespace orvek::audio {

class MusicSource;
class Source;
class SoundSource;

// The one object that talks to the OpenAL device. It keeps two fixed pools of
// OpenAL sources (channels) and lends them, once per frame, to the registered
// sources nearest to the listener; it holds the volume groups and the
// listener. A thread refills the played-out buffers of every music source
// that holds a channel every 34 ms.
//
// Without a device it logs "Could not initialize audio system." and runs
// silent: sources register, play, fade and stop, but never get a channel.
//
// Threads: every operation runs on the main thread. The music side (music
// list, music channel ids and queues, streamQuit) is guarded by the
// recursive stream mutex, which the streaming thread holds for one walk per
// cycle; the sound side takes no lock.
class Mixer {
public:
    static constexpr unsigned int CHANNELS_SOUND = 28;
    static constexpr unsigned int CHANNELS_MUSIC = 6;
    // The wait of the streaming thread between two refills.
    static constexpr unsigned int STREAM_INTERVAL = 34;

    // Compares what two pointers point to.
    template <typename T>
    struct PointerLess {
        bool operator()(const T* first, const T* second) const { return *first < *second; }
    };

    // Opens the default device and a context current for the process,
    // generates the channels and starts the streaming thread; throws
    // orvek::core::Exception when the thread cannot be started.
    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    // Ends the streaming thread and releases channels, context and device.
    // Sources still registered are not told.
    ~Mixer();

    // The per-frame pass: sounds, then music.
    void update(double seconds);

    void add(SoundSource& source);
    void remove(SoundSource& source);
    void add(MusicSource& source);
    void remove(MusicSource& source);

    // The empty group is the master group and also the listener gain.
    void setVolume(float gain, const std::string& group);
    // A group without entry answers the master gain.
    float getVolume(const std::string& group) const;

    void setListenerPosition(const orvek::core::Vector& position);
    const orvek::core::Vector& getListenerPosition() const { return listenerPosition; }
    void setListenerOrientation(const orvek::core::Vector& at, const orvek::core::Vector& up);
    void setListenerVelocity(const orvek::core::Vector& velocity);
    void setReferenceDistance(float value) { referenceDistance = value; }
    float getReferenceDistance() const { return referenceDistance; }
    void setRolloffFactor(float value) { rolloffFactor = value; }
    float getRolloffFactor() const { return rolloffFactor; }

    void fadeOutSound(double seconds);
    void fadeOutMusic(double seconds);
    void stopSound();
    void stopMusic();
    // Whether any source is registered (paused ones and ones still waiting
    // for a channel count).
    bool isPlayingSound() const;
    bool isPlayingMusic();

    // Whether a device and a context were opened.
    bool hasDevice() const { return device != nullptr && context != nullptr; }
    // The lock of the music side; music sources change their music under it.
    std::recursive_mutex& getStreamMutex() { return streamMutex; }
    // The channel pools, in their order.
    const std::vector<unsigned int>& getSoundChannels() const { return soundChannels; }
    const std::vector<unsigned int>& getMusicChannels() const { return musicChannels; }

private:
    void initSound();
    void initMusic();
    void quitSound();
    void quitMusic();
    void updateSoundSources(double seconds);
    void updateMusicSources(double seconds);
    void removeDeadSources(std::list<Source*>& sources) const;
    void sortAndCapSources(std::list<Source*>& sources, unsigned int cap, bool music);
    int getAvailableSource(const std::vector<unsigned int>& pool) const;
    bool updateSourceID(Source& source, const std::vector<unsigned int>& pool) const;
    void streamThreadMain();
    // Refills the processed buffers of one music source's channel.
    void streamSource(MusicSource& source);
    // Takes a source that holds a channel out of its list without stopping
    // it (a paused source beyond the cap): its channel stops and is freed.
    void detach(Source& source, bool music);

    ALCcontext* context;
    ALCdevice* device;
    orvek::core::Vector listenerDirection;
    orvek::core::Vector listenerPosition;
    orvek::core::Vector listenerUp;
    orvek::core::Vector listenerVelocity;
    std::vector<unsigned int> musicChannels;
    std::list<Source*> musicSources;
    bool streamQuit;
    float referenceDistance;
    float rolloffFactor;
    std::vector<unsigned int> soundChannels;
    std::list<Source*> soundSources;
    std::recursive_mutex streamMutex;
    std::thread streamThread;
    std::unordered_map<std::string, float> volumes;
};

} // namespace orvek::audio
