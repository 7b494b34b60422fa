/*
 * Fills the managers of the video, audio and cinematics modules from one data directory.
 * loadThreadMain() lets the base class load first and then runs the three loaders one after
 * another. Subfolders are appended to the directory as plain text, so it has to end with a slash:
 * "data/" leads to "data/Video/Shaders/".
 */
#include "game/Client/Scene/Data.h"

#include <boost/regex.hpp>

#include "engine/Audio/Audio.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Cinematics/Cinematics.h"
#include "engine/Cinematics/ClipManager.h"
#include "engine/Core/CPU.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/Video.h"

namespace tarsune::client::scene {

Data::Data(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics, orvek::video::Video& video,
           orvek::core::Core& core, tarsune::world::World& world)
    : tarsune::client::core::Data(core, world), audio(audio), cinematics(cinematics), video(video) {}

// The argument's static type picks the constructor. A client video module passed as the engine's
// type ends up in the one above, which does not take over its heightfield manager.
Data::Data(orvek::audio::Audio& audio, orvek::cinematics::Cinematics& cinematics, tarsune::client::scene::Video& video,
           orvek::core::Core& core, tarsune::world::World& world)
    : tarsune::client::core::Data(core, world), audio(audio), cinematics(cinematics), video(video),
      heightfields(video.getHeightfieldManager()) {}

Data::~Data() {
    // Loading has to stop here and not in the base destructor, because the loaders use members of
    // this class that are already gone by then.
    stopLoading();
}

void Data::loadThreadMain(const std::string& directory) {
    tarsune::client::core::Data::loadThreadMain(directory);
    loadVideo(directory);
    loadAudio(directory);
    loadCinematics(directory);
}

void Data::loadVideo(const std::string& directory) {
    // The video folders and the clips pass the CPU's hardware concurrency as the last argument,
    // while the audio folders pass 1.
    setFromDirectory(*video.getShaderManager(), "shaders", directory + "Video/Shaders/",
                     orvek::core::CPU::getHardwareConcurrency());
    setFromDirectory(*video.getMeshManager(), "meshes", directory + "Video/Meshes/",
                     orvek::core::CPU::getHardwareConcurrency());
    setFromDirectory(*video.getMaterialManager(), "materials", directory + "Video/Materials/",
                     orvek::core::CPU::getHardwareConcurrency());
    setFromDirectory(*video.getTextureManager(), "textures", directory + "Video/Textures/",
                     orvek::core::CPU::getHardwareConcurrency());
    setFromDirectory(*video.getAnimationManager(), "animations", directory + "Video/Animations/",
                     orvek::core::CPU::getHardwareConcurrency());
    // The map's height stamps and masks, when the module is the client's own.
    if (heightfields != nullptr) {
        setFromDirectory(*heightfields, "heightfields", directory + "Scene/Heightfields/",
                         orvek::core::CPU::getHardwareConcurrency());
    }
}

void Data::loadAudio(const std::string& directory) {
    orvek::audio::SoundManager& sounds = *audio.getSoundManager();
    orvek::audio::MusicManager& music = *audio.getMusicManager();
    // Spoken sounds are streamed, never decoded whole.
    sounds.addToBlacklist(boost::regex(".*Languages/.*"));
    setFromDirectory(sounds, "sounds", directory + "Audio/Sounds/", 1);
    setFromDirectory(music, "cinematics audio", directory + "Cinematics/Clips/", 1);
    setFromDirectory(music, "music", directory + "Audio/Music/", 1);
    // Of the sound tree, the music manager takes only what is not an effect.
    for (const char* folder : {".*Ambient/.*", ".*Explosions/.*", ".*Interface/.*", ".*Operations/.*", ".*Units/.*",
                               ".*Weapons/.*"}) {
        // These patterns are added after the clip and music folders have been read, as they are
        // meant for the sound tree read next. Each one matches its folder name at any depth of a
        // path.
        music.addToBlacklist(boost::regex(folder));
    }
    setFromDirectory(music, "music", directory + "Audio/Sounds/", 1);
}

void Data::loadCinematics(const std::string& directory) {
    // loadAudio() reads the same folder into the music manager for the clips' sound; here it goes
    // to the clip manager for the pictures.
    setFromDirectory(*cinematics.getClipManager(), "cinematics video", directory + "Cinematics/Clips/",
                     orvek::core::CPU::getHardwareConcurrency());
}

} // namespace tarsune::client::scene
