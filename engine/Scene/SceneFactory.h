#pragma once

#include <string>

#include "engine/Core/Vector.h"

namespace orvek::scene {

class AnimatedModel;
class OrthographicCamera;
class PerspectiveCamera;
class PointLight;
class RenderQueue;
class Scene;
class ShadowMap;
class ShadowRenderQueue;
class SimpleModel;
class SimpleParticleSystem;
class SphereEmitter;
class UpdateQueue;

// Makes the engine's cameras, lights, models, particle systems and queues for
// one scene. Every object is new and belongs to the caller: nothing is added to
// the scene's tree, queues or light manager. A constructor's exception passes
// to the caller with the memory released.
class SceneFactory {
public:
    explicit SceneFactory(Scene& scene);
    SceneFactory(const SceneFactory&) = delete;
    SceneFactory& operator=(const SceneFactory&) = delete;

    PerspectiveCamera* createPerspectiveCamera() const;
    OrthographicCamera* createOrthographicCamera() const;
    PointLight* createPointLight(const orvek::core::Vector& position) const;
    RenderQueue* createRenderQueue(unsigned int id, const std::string& materialName) const;
    ShadowRenderQueue* createShadowRenderQueue(ShadowMap& shadowMap, unsigned int id,
                                               const std::string& materialName) const;
    // The workers start at once; a thread count of 0 throws.
    UpdateQueue* createUpdateQueue(unsigned int id, unsigned int threadCount) const;
    SimpleModel* createSimpleModel() const;
    AnimatedModel* createAnimatedModel() const;
    SimpleParticleSystem* createSimpleParticleSystem(const orvek::core::Vector& position) const;
    SphereEmitter* createSphereEmitter(const orvek::core::Vector& first, const orvek::core::Vector& second) const;

    Scene& getScene() const { return scene; }

private:
    Scene& scene;
};

} // namespace orvek::scene
