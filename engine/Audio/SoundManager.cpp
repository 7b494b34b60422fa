/*
 * Forwards the sound factory to the generic resource manager, adding nothing else.
 */
#include "engine/Audio/SoundManager.h"

namespace orvek::audio {

SoundManager::SoundManager(orvek::core::ResourceFactory<Sound>* factory)
    : orvek::core::ResourceManager<Sound>(factory) {}

SoundManager::~SoundManager() = default;

} // namespace orvek::audio
