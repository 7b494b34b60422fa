/*
 * Forwards the music factory to the generic resource manager, adding nothing else.
 */
#include "engine/Audio/MusicManager.h"

namespace orvek::audio {

MusicManager::MusicManager(orvek::core::ResourceFactory<Music>* factory)
    : orvek::core::ResourceManager<Music>(factory) {}

MusicManager::~MusicManager() = default;

} // namespace orvek::audio
