#pragma once

#include "engine/Core/Messenger.h"
#include "engine/Core/Vector.h"
#include "engine/Filter/Filter.h"

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::posteffect {

// Drifting cloud shadows over the ground the camera sees: one quad on the
// water plane under the view, drawn with the scene camera into the frame the
// map was drawn in, the "CloudShadows" texture repeating once every cloud tile
// and darkening more as the pollution grows. The tile (about eight by eight
// territories) divides the wrapped world into whole tiles, so the clouds meet
// across the seams; it is 0 until the world has been created, and the shader
// draws nothing then.
class CloudShadows : public orvek::filter::Filter, public orvek::core::Messenger {
public:
    // Throws the texture manager's error when the display has no "Display" or
    // "DisplayDepth" yet.
    explicit CloudShadows(WorldScene& scene);
    ~CloudShadows() override;

    // Throws the managers' error for a missing "CloudShadows" shader or texture.
    void apply() override;
    // Moves the clouds by 0.001 a millisecond, towards -x and +y.
    void update(unsigned int elapsed);
    void onMessage(const orvek::core::Message& message) override;

    float getIntensity() const { return intensity; }
    void setIntensity(float value) { intensity = value; }
    const orvek::core::Vector& getOffset() const { return offset; }
    const orvek::core::Vector& getCloudTileDimension() const { return cloudTileDimension; }

private:
    float intensity;
    orvek::core::Vector offset;
    WorldScene& scene;
    orvek::core::Vector cloudTileDimension;
};

} // namespace tarsune::client::scene::posteffect
