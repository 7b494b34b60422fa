#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/RenderQueue.h"

namespace orvek::video {
class Mesh;
}

namespace orvek::scene {

class Component;
class ShadowMap;

// A render queue that draws into a shadow map: the map is bound (drawing into
// it with the light's camera) before the queue material and unbound after it.
// Casters that stay as they are from frame to frame are not drawn again: the
// queue keeps what the still casters drew aside and copies it back. Still
// casters are the models that draw their mesh only (simple models; animated
// models are not); they count as unchanged while the list of them, their
// order, materials, placements, meshes (and the meshes' revisions), the
// light's camera and the clear colour stay the same. The others are drawn
// every frame over the kept drawing. A frame without them whose still casters
// are unchanged from a last frame without them keeps that frame's blurred map.
class ShadowRenderQueue : public RenderQueue {
public:
    ShadowRenderQueue(orvek::video::Video& video, ShadowMap& shadowMap, unsigned int id,
                      const std::string& materialName);

    void bind() override;
    void render() override;
    void unbind() override;

    ShadowMap& getShadowMap() const { return shadowMap; }

    // How the last frame was drawn.
    enum class Drawing { ALL, MOVING, NONE };
    Drawing getLastDrawing() const { return drawing; }

private:
    // What a still caster's drawing depends on.
    struct Caster {
        const Component* component;
        const orvek::video::Material* material;
        orvek::core::Matrix transformation;
        const orvek::video::Mesh* mesh;
        std::uint64_t meshRevision;
        const orvek::video::Mesh* index;
        std::uint64_t indexRevision;
        bool operator==(const Caster& other) const;
    };
    static bool isStill(const RenderQueueItem& item);
    // Splits the items and tells whether the still ones are those kept.
    bool collect();

    std::vector<Caster> casters;
    std::vector<Caster> keptCasters;
    orvek::core::Matrix keptLightView;
    orvek::core::Matrix keptLightProjection;
    orvek::core::Vector keptViewport;
    // The clear colour the kept drawing started from.
    float keptClear[4] = {};
    // Whether the kept drawing is true, and whether the map's blurred texture
    // is that of the kept casters alone.
    bool kept = false;
    bool blurredStill = false;
    std::vector<const RenderQueueItem*> still;
    std::vector<const RenderQueueItem*> moving;
    Drawing drawing = Drawing::ALL;
    ShadowMap& shadowMap;
};

} // namespace orvek::scene
