/*
 * Builds the audio module's parts in order of dependence and takes them down explicitly.
 */
#include "engine/Audio/Audio.h"

#include "engine/Audio/Factory.h"
#include "engine/Audio/Mixer.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Core/GenericResourceFactory.h"

namespace orvek::audio {

Audio::Audio() {
    mixer = std::make_unique<Mixer>();
    soundFactory = std::make_unique<orvek::core::GenericResourceFactory<Sound>>();
    soundManager = std::make_unique<SoundManager>(soundFactory.get());
    soundManager->addExtension(".ogg");
    musicFactory = std::make_unique<orvek::core::GenericResourceFactory<Music>>();
    musicManager = std::make_unique<MusicManager>(musicFactory.get());
    musicManager->addExtension(".ogg");
    // Comes last because it takes references to the mixer and both managers.
    factory = std::make_unique<Factory>(*mixer, *musicManager, *soundManager);
}

Audio::~Audio() {
    // Left to themselves, members would go in reverse order of declaration, the resource factories
    // before the managers that were given raw pointers to them.
    musicManager.reset();
    soundManager.reset();
    factory.reset();
    musicFactory.reset();
    soundFactory.reset();
    mixer.reset();
}

} // namespace orvek::audio
