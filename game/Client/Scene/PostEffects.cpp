/*
 * Runs the full-screen effects over the finished map picture. In render the cloud shadows go into
 * the display's frame first; then optional anti-aliasing, fog and bloom work through the shared
 * "PostEffects" textures, and the result is drawn back to the display. The pollution intensity
 * drives both the clouds and the fog colour. The fog colours have to be loaded by
 * setFromPropertyTree before setPollutionIntensity, which would otherwise mix two blacks.
 */
#include "game/Client/Scene/PostEffects.h"

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/ConfigManager.h"
#include "engine/Core/Matrix.h"
#include "engine/Filter/Bloom.h"
#include "engine/Filter/DepthFog.h"
#include "engine/Filter/FXAA.h"
#include "engine/Scene/Camera.h"
#include "engine/Scene/Scene.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/FBOManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/Texture.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/ColorMix.h"
#include "game/Client/Scene/PostEffect/CloudShadows.h"
#include "game/Client/Scene/WorldScene.h"

namespace tarsune::client::scene {

using orvek::core::Vector;
using orvek::video::Texture;

namespace {

const Vector BLACK(0.0f, 0.0f, 0.0f, 1.0f);

} // namespace

PostEffects::PostEffects(WorldScene& scene)
    : orvek::scene::Component(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      cloudShadows(std::make_unique<posteffect::CloudShadows>(scene)),
      clearFogColor(BLACK),
      pollutedFogColor(BLACK),
      scene(scene) {
    setInteractive(true);
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    addToRenderQueue(WorldScene::RenderQueueID::POST_EFFECTS, "", 0);

    orvek::video::Video& video = scene.getVideo();
    const Vector resolution = video.getDisplay()->getResolution();
    const struct {
        const char* name;
        unsigned int format;
    } textures[] = {{"PostEffects0", Texture::RGB8}, {"PostEffects1", Texture::RGB8}, {"PostEffects2", Texture::RGBA8}};
    // Registered before the frame buffer and the filters below, which refer to these textures by
    // name.
    for (const auto& entry : textures) {
        auto* texture = new Texture(video, entry.name, resolution, entry.format, Texture::LINEAR);
        // Keeps the textures the size of the display when its resolution changes, as the passes
        // cover the whole picture.
        texture->setMatchDisplayResolution(true);
        video.getTextureManager()->set(texture);
    }
    video.getFBOManager()->set(new orvek::video::FBO(video, "PostEffects", "PostEffects0", ""));

    depthFog = std::make_unique<orvek::filter::DepthFog>(video, "DisplayDepth", "Display");
    // This colour holds until the first call of setPollutionIntensity replaces it.
    depthFog->setColor(Vector(0.5f, 0.75f, 1.0f, 1.0f));
    depthFog->setMinimum(0.55f);
    depthFog->setMaximum(0.99f);
    depthFog->setExponent(1.25f);
    fxaa = std::make_unique<orvek::filter::FXAA>(video, "Display", "Display", "PostEffects2");
    bloom = std::make_unique<orvek::filter::Bloom>(video, "Display", "PostEffects0", "PostEffects1");
}

// Releases the effects in the reverse of the order in which the constructor made them.
PostEffects::~PostEffects() {
    bloom.reset();
    fxaa.reset();
    depthFog.reset();
    cloudShadows.reset();
}

void PostEffects::update(unsigned int elapsed) {
    if (cloudShadows != nullptr) {
        cloudShadows->update(elapsed);
    }
}

// Only stores the colours; the fog takes them on at the next setPollutionIntensity. A missing
// attribute makes get throw, and if it is the second one, the clear colour has already been
// replaced.
void PostEffects::setFromPropertyTree(const boost::property_tree::ptree& tree) {
    clearFogColor = Vector(tree.get<std::string>("depthFog.clear.<xmlattr>.color"));
    pollutedFogColor = Vector(tree.get<std::string>("depthFog.polluted.<xmlattr>.color"));
}

void PostEffects::setPollutionIntensity(double intensity) {
    cloudShadows->setIntensity(static_cast<float>(intensity));
    // The fog keeps the clear colour's opacity.
    Vector color = mixColors(clearFogColor, pollutedFogColor, static_cast<float>(intensity));
    color.setW(clearFogColor.getW());
    depthFog->setColor(color);
}

bool PostEffects::isAntiAliasingOn() const {
    return scene.readSetting("AntiAliasing", false, false,
                             [](const orvek::core::ConfigManager& settings, const std::string& name) {
                                 return settings.getBool(name);
                             });
}

void PostEffects::render() {
    orvek::video::Video& video = getVideo();
    orvek::video::Renderer& renderer = *video.getRenderer();
    orvek::video::Display& display = *video.getDisplay();

    // In the scene camera's view, into the frame the map was drawn in.
    cloudShadows->apply();

    // Replaces the camera's projection for the full-screen passes, so it must come after the cloud
    // shadows, which still need the camera's.
    display.setDefaultProjection();
    const bool depthTest = renderer.isDepthTest();
    renderer.setDepthTest(false);
    video.getFBOManager()->get("PostEffects").bind();
    // Asked once per frame and kept in the member, which afterwards tells whether this frame was
    // anti-aliased.
    antiAliased = isAntiAliasingOn();
    if (antiAliased) {
        fxaa->apply();
    }
    // Set outside the branch, so that fog and bloom start with blending on whether or not FXAA
    // ran.
    renderer.setBlending(true);
    depthFog->apply();
    bloom->apply();

    // The target must change before the last draw: "PostEffects0" is the texture behind the
    // "PostEffects" buffer and is about to be read.
    display.getFBO().bind();
    renderer.setColor(orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f));
    renderer.setModelMatrix(orvek::core::Matrix());
    video.getShaderManager()->get("MinimalTextured").bind();
    video.getTextureManager()->get("PostEffects0").render(Vector(0.0f, 0.0f), display.getResolution(),
                                                          Vector(0.0f, 0.0f), Vector(1.0f, 1.0f));
    renderer.setDepthTest(depthTest);
    // The cast picks the base class's getCamera, which returns a pointer that may be null.
    // Enabling the camera brings back its view for whatever is drawn next, after the default
    // projection set above.
    if (orvek::scene::Camera* camera = static_cast<orvek::scene::Scene&>(scene).getCamera()) {
        camera->enable();
    }
}

} // namespace tarsune::client::scene
