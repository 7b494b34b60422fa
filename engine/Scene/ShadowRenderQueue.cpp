#include "engine/Scene/ShadowRenderQueue.h"

#include "engine/Scene/ShadowMap.h"

namespace orvek::scene {

ShadowRenderQueue::ShadowRenderQueue(orvek::video::Video& video, ShadowMap& shadowMap, unsigned int id,
                                     const std::string& materialName)
    : RenderQueue(video, id, materialName), shadowMap(shadowMap) {}

void ShadowRenderQueue::bind() {
    shadowMap.bind();
    RenderQueue::bind();
}

void ShadowRenderQueue::unbind() {
    RenderQueue::unbind();
    shadowMap.unbind();
}

} // namespace orvek::scene
