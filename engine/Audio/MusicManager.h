#pragma once

#include "engine/Audio/Music.h"
#include "engine/Core/ResourceManager.h"

namespace orvek::audio {

// The audio module's musics by name, built through a factory the manager
// does not own.
class MusicManager : public orvek::core::ResourceManager<Music> {
public:
    explicit MusicManager(orvek::core::ResourceFactory<Music>* factory);
    ~MusicManager() override;
};

} // namespace orvek::audio
