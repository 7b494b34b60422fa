#pragma once

#include "engine/Scene/RenderQueue.h"

namespace orvek::scene {

class ShadowMap;

// A render queue that draws into a shadow map: the map is bound (drawing into
// it with the light's camera) before the queue material and unbound after it.
class ShadowRenderQueue : public RenderQueue {
public:
    ShadowRenderQueue(orvek::video::Video& video, ShadowMap& shadowMap, unsigned int id,
                      const std::string& materialName);

    void bind() override;
    void unbind() override;

    ShadowMap& getShadowMap() const { return shadowMap; }

private:
    ShadowMap& shadowMap;
};

} // namespace orvek::scene
