#include "game/Client/Scene/Data.h"

#include "engine/Core/CPU.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace tarsune::client::scene {

Data::Data(orvek::video::Video& video, orvek::core::Core& core) : tarsune::client::core::Data(core), video(video) {}

Data::~Data() {
    stopLoading();
}

void Data::loadThreadMain(const std::string& directory) {
    tarsune::client::core::Data::loadThreadMain(directory);
    setFromDirectory(*video.getShaderManager(), "shaders", directory + "Video/Shaders/",
                     orvek::core::CPU::getHardwareConcurrency());
    setFromDirectory(*video.getMeshManager(), "meshes", directory + "Video/Meshes/",
                     orvek::core::CPU::getHardwareConcurrency());
    setFromDirectory(*video.getTextureManager(), "textures", directory + "Video/Textures/",
                     orvek::core::CPU::getHardwareConcurrency());
    setFromDirectory(*video.getAnimationManager(), "animations", directory + "Video/Animations/",
                     orvek::core::CPU::getHardwareConcurrency());
}

} // namespace tarsune::client::scene
