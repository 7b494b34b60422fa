#pragma once

#include <memory>

#include <boost/property_tree/ptree_fwd.hpp>

#include "engine/Core/Vector.h"
#include "engine/Scene/Component.h"

namespace orvek::filter {
class Bloom;
class DepthFog;
class FXAA;
} // namespace orvek::filter

namespace tarsune::client::scene {

class WorldScene;
namespace posteffect {
class CloudShadows;
}

// The finish of every map frame, alone in the post-effects queue: over the
// picture the earlier queues drew into the display's frame it lays the drifting
// cloud shadows, smooths the edges when "AntiAliasing" is on (read every
// frame), fogs the distance in a colour that follows the pollution, adds a
// glow, and copies the result back into the display's frame. The fog of war
// comes after it and is not filtered.
class PostEffects : public orvek::scene::Component {
public:
    // Registers the textures "PostEffects0" to "PostEffects2" and the
    // framebuffer "PostEffects" in the video module; the display's "Display"
    // and "DisplayDepth" must exist.
    explicit PostEffects(WorldScene& scene);
    ~PostEffects() override;

    bool handle() override { return false; }
    void render() override;
    void update(unsigned int elapsed) override;
    void refresh() {}

    // The "depthFog" colours of the world scene's "postEffects" settings; the
    // next pollution intensity applies them. A missing key throws the tree's error.
    void setFromPropertyTree(const boost::property_tree::ptree& tree);
    // Darker clouds and a fog mixed from its clear to its polluted colour.
    void setPollutionIntensity(double intensity);

    orvek::filter::Bloom& getBloom() const { return *bloom; }
    posteffect::CloudShadows& getCloudShadows() const { return *cloudShadows; }
    orvek::filter::DepthFog& getDepthFog() const { return *depthFog; }
    const orvek::core::Vector& getClearFogColor() const { return clearFogColor; }
    const orvek::core::Vector& getPollutedFogColor() const { return pollutedFogColor; }
    // Whether the last frame smoothed its edges.
    bool wasAntiAliased() const { return antiAliased; }

private:
    bool isAntiAliasingOn() const;

    std::unique_ptr<orvek::filter::Bloom> bloom;
    std::unique_ptr<posteffect::CloudShadows> cloudShadows;
    std::unique_ptr<orvek::filter::DepthFog> depthFog;
    orvek::core::Vector clearFogColor;
    orvek::core::Vector pollutedFogColor;
    std::unique_ptr<orvek::filter::FXAA> fxaa;
    WorldScene& scene;
    bool antiAliased = false;
};

} // namespace tarsune::client::scene
