#pragma once

#include "engine/Audio/Sound.h"
#include "engine/Core/ResourceManager.h"

namespace orvek::audio {

// The audio module's sounds by name, built through a factory the manager
// does not own.
class SoundManager : public orvek::core::ResourceManager<Sound> {
public:
    explicit SoundManager(orvek::core::ResourceFactory<Sound>* factory);
    ~SoundManager() override;
};

} // namespace orvek::audio
