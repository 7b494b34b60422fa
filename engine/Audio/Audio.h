#pragma once

#include <memory>

namespace orvek::core {
template <typename T>
class ResourceFactory;
}

namespace orvek::audio {

class Factory;
class Mixer;
class Music;
class MusicManager;
class Sound;
class SoundManager;

// The engine's audio module: the mixer, the managers of sounds and of music
// (both accepting ".ogg") and the source factory. Every source a caller owns
// must be deleted before the module, since its destructor goes through the
// mixer. Used on the main thread; the data loader fills the managers from its
// own thread under their locks.
class Audio {
public:
    // Creates the mixer (whose exception, when its thread cannot start,
    // leaves here), the managers and the factory.
    Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    // Deletes the music, then the sounds, the factory and last the mixer, so
    // resources go while the OpenAL context exists.
    ~Audio();

    Factory* getFactory() const { return factory.get(); }
    Mixer* getMixer() const { return mixer.get(); }
    MusicManager* getMusicManager() const { return musicManager.get(); }
    SoundManager* getSoundManager() const { return soundManager.get(); }

private:
    std::unique_ptr<Factory> factory;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<MusicManager> musicManager;
    std::unique_ptr<SoundManager> soundManager;
    // What the managers build through; they use them without owning them.
    std::unique_ptr<orvek::core::ResourceFactory<Music>> musicFactory;
    std::unique_ptr<orvek::core::ResourceFactory<Sound>> soundFactory;
};

} // namespace orvek::audio
