#pragma once

#include <string>

namespace orvek::audio {

class Mixer;
class MusicManager;
class MusicSource;
class SoundManager;
class SoundSource;

// Makes sources by volume group and resource name. A plain source belongs to
// the caller, who deletes it before the audio module; a managed one belongs
// to the mixer and deletes itself when it stops. An empty name gives a
// source without a resource; a name the manager does not hold throws the
// manager's "does not exist." and creates nothing.
class Factory {
public:
    Factory(Mixer& mixer, MusicManager& musicManager, SoundManager& soundManager);

    SoundSource* createSoundSource(const std::string& group, const std::string& name) const;
    SoundSource* createManagedSoundSource(const std::string& group, const std::string& name) const;
    MusicSource* createMusicSource(const std::string& group, const std::string& name) const;
    MusicSource* createManagedMusicSource(const std::string& group, const std::string& name) const;

private:
    Mixer& mixer;
    MusicManager& musicManager;
    SoundManager& soundManager;
};

} // namespace orvek::audio
