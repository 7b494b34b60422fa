/*
 * Builds scene objects with plain new, handing them the scene or, for render queues, just its
 * video. No call records what it made, so the caller must add the object where it belongs or
 * delete it. The scene is held by reference and has to outlive the factory.
 */
#include "engine/Scene/SceneFactory.h"

#include "engine/Scene/AnimatedModel.h"
#include "engine/Scene/OrthographicCamera.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "engine/Scene/PointLight.h"
#include "engine/Scene/RenderQueue.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/ShadowRenderQueue.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "engine/Scene/UpdateQueue.h"

namespace orvek::scene {

// The scene's constructor creates the factory, so the reference is stored and nothing is asked of
// the scene yet.
SceneFactory::SceneFactory(Scene& scene) : scene(scene) {}

PerspectiveCamera* SceneFactory::createPerspectiveCamera() const {
    return new PerspectiveCamera(scene);
}

OrthographicCamera* SceneFactory::createOrthographicCamera() const {
    return new OrthographicCamera(scene);
}

PointLight* SceneFactory::createPointLight(const orvek::core::Vector& position) const {
    return new PointLight(scene, position);
}

// The number is not compared with the scene's queues; a clash shows only when addRenderQueue
// returns false.
RenderQueue* SceneFactory::createRenderQueue(unsigned int id, const std::string& materialName) const {
    return new RenderQueue(scene.getVideo(), id, materialName);
}

ShadowRenderQueue* SceneFactory::createShadowRenderQueue(ShadowMap& shadowMap, unsigned int id,
                                                        const std::string& materialName) const {
    return new ShadowRenderQueue(scene.getVideo(), shadowMap, id, materialName);
}

// An update queue receives nothing from the scene, unlike the factory's other products.
UpdateQueue* SceneFactory::createUpdateQueue(unsigned int id, unsigned int threadCount) const {
    return new UpdateQueue(id, threadCount);
}

// The w of 1 makes this the origin as a point, not a direction.
SimpleModel* SceneFactory::createSimpleModel() const {
    return new SimpleModel(scene, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

AnimatedModel* SceneFactory::createAnimatedModel() const {
    return new AnimatedModel(scene);
}

SimpleParticleSystem* SceneFactory::createSimpleParticleSystem(const orvek::core::Vector& position) const {
    return new SimpleParticleSystem(scene, position);
}

SphereEmitter* SceneFactory::createSphereEmitter(const orvek::core::Vector& first, const orvek::core::Vector& second) const {
    return new SphereEmitter(scene, first, second);
}

} // namespace orvek::scene
