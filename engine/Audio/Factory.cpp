/*
 * Looks up a resource by name, wraps it in a new source on the shared mixer and assigns the volume
 * group. The managed variants build on the plain ones and only add the managed flag, so both kinds
 * treat names and groups alike.
 */
#include "engine/Audio/Factory.h"

#include "engine/Audio/MusicManager.h"
#include "engine/Audio/MusicSource.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"

namespace orvek::audio {

Factory::Factory(Mixer& mixer, MusicManager& musicManager, SoundManager& soundManager)
    : mixer(mixer), musicManager(musicManager), soundManager(soundManager) {}

SoundSource* Factory::createSoundSource(const std::string& group, const std::string& name) const {
    // The lookup comes before the allocation, so a name that throws leaves no source behind.
    Sound* sound = name.empty() ? nullptr : &soundManager.get(name);
    SoundSource* source = new SoundSource(mixer, sound);
    source->setVolumeGroup(group);
    return source;
}

SoundSource* Factory::createManagedSoundSource(const std::string& group, const std::string& name) const {
    SoundSource* source = createSoundSource(group, name);
    // From here the caller must not delete the source; the returned pointer is valid only until
    // the source ends.
    source->setManaged(true);
    return source;
}

MusicSource* Factory::createMusicSource(const std::string& group, const std::string& name) const {
    Music* music = name.empty() ? nullptr : &musicManager.get(name);
    MusicSource* source = new MusicSource(mixer, music);
    source->setVolumeGroup(group);
    return source;
}

MusicSource* Factory::createManagedMusicSource(const std::string& group, const std::string& name) const {
    MusicSource* source = createMusicSource(group, name);
    source->setManaged(true);
    return source;
}

} // namespace orvek::audio
