/*
 * Drops a pod model onto the target, opens it in a cloud of dust and finally sinks it into the
 * ground. Two state machines share the work: the operation's own states start and feed the nested
 * Deploy machine, which runs LAND and then OPEN inside the outer DEPLOY. Entering LAND writes the
 * pod's landing and start positions, and both the fall and the later sinking are computed from
 * them.
 */
#include "game/Client/Scene/Operation/DropPod.h"

#include "engine/Scene/AnimatedModel.h"
#include "engine/Scene/ColorAffector.h"
#include "engine/Scene/ScaleAffector.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::operation {

using orvek::core::Vector;

// Only the reference is stored here: the pod is still under construction at this point, and its
// model and dust are not yet set.
DropPod::Deploy::Deploy(DropPod& pod) : orvek::core::StateMachine(START), pod(pod) {}

void DropPod::Deploy::onStateEnter() {
    if (hasState(LAND)) {
        setStateDuration(pod.getTypeStateDuration("Deploy/Land"));
        pod.playStateSound("Deploy/Land");
        // On the ground itself, under water too.
        pod.landingPosition = pod.getGroundOffset(false);
        pod.startPosition = pod.landingPosition + Vector(0.0f, 0.0f, 1500.0f, 0.0f);
        pod.model->setPosition(pod.startPosition);
        pod.dust->setPosition(pod.landingPosition);
    } else if (hasState(OPEN)) {
        setStateDuration(pod.getTypeStateDuration("Deploy/Open"));
        pod.model->addAnimation("Operations/DropPodOpening", orvek::scene::AnimatedModel::HOLD, 1.0);
        pod.dust->setEnabled(true);
    }
}

void DropPod::Deploy::onStateUpdate(unsigned int) {
    if (!hasState(LAND)) {
        return;
    }
    // Without a duration the fall counts as done.
    const float p = getStateDuration() == 0 ? 1.0f : getNormalizedStateProgress();
    // A straight line by progress: at p 0.25 the pod is 1125 above the landing point, at 0.5 it is
    // 750 above.
    pod.model->setPosition(pod.startPosition + (pod.landingPosition - pod.startPosition) * p);
}

void DropPod::Deploy::onStateExit() {
    if (hasState(LAND)) {
        // The last update placed the pod by the progress before it; it lands now.
        pod.model->setPosition(pod.landingPosition);
        // Leaving LAND is what starts OPEN, so the machine chains itself; OPEN has no successor
        // here.
        setState(OPEN, true, false, false);
    }
}

DropPod::DropPod(const tarsune::world::Operation& operation, WorldScene& scene)
    : Operation(operation, scene),
      deploy(*this),
      landingPosition(0.0f, 0.0f, 0.0f, 1.0f),
      startPosition(0.0f, 0.0f, 0.0f, 1.0f) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    model = new orvek::scene::AnimatedModel(orvek::scene::Container::getScene());
    addChild(model);
    model->setMesh("Operations/DropPod0");
    model->addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    model->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, "Operations/DropPod0", 0);
    model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "AnimatedModelDepth", 0);

    dust = addSystem<orvek::scene::SimpleParticleSystem>("Effects/Dust");
    dust->setVariationCount(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    // The corners hold azimuth, elevation and distance: the dust starts all round, 15 to 30
    // degrees up and 10 to 15 units out.
    dustEmitter = new orvek::scene::SphereEmitter(orvek::scene::Container::getScene(),
                                                  Vector(-180.0f, 15.0f, 10.0f, 1.0f),
                                                  Vector(180.0f, 30.0f, 15.0f, 1.0f));
    dustEmitter->setParticleLifeTime(1000, 1000);
    dustEmitter->setParticleDimension(Vector(100.0f, 100.0f, 0.0f, 1.0f), Vector(100.0f, 100.0f, 0.0f, 1.0f));
    dustEmitter->setParticleRate(30, 50);
    dustEmitter->setParticleVelocity(50.0f, 75.0f);
    dustEmitter->setShots(1);
    dust->addEmitter(dustEmitter);
    dustColorAffector = new orvek::scene::ColorAffector();
    dustColorAffector->setStartColor(Vector(1.0f, 0.8f, 0.6f, 1.0f));
    dustColorAffector->setEndColor(Vector(1.0f, 0.8f, 0.6f, 0.0f));
    dust->addAffector(dustColorAffector);
    dustScaleAffector = new orvek::scene::ScaleAffector();
    dustScaleAffector->setStartScale(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    // With a particle size of 100, each puff grows to 200 while its alpha falls from 1 to 0.
    dustScaleAffector->setEndScale(Vector(2.0f, 2.0f, 0.0f, 1.0f));
    dust->addAffector(dustScaleAffector);
    dust->setEnabled(false);
}

DropPod::~DropPod() = default;

void DropPod::onStateEnter() {
    if (hasState(tarsune::world::Operation::DEPLOY)) {
        revealNeighbourhood();
        deploy.setState(Deploy::LAND, true, false, false);
    }
}

void DropPod::onStateUpdate(unsigned int elapsed) {
    if (hasState(tarsune::world::Operation::DEPLOY)) {
        // The inner machine advances only here, so its time stands still in every other state of
        // the operation.
        deploy.update(elapsed);
    } else if (hasState(tarsune::world::Operation::DISAPPEAR)) {
        // At progress 0.25 the pod is 64 below its landing point.
        model->setPosition(landingPosition - Vector(0.0f, 0.0f, 256.0f, 0.0f) * getProgress());
    }
}

void DropPod::onStateExit() {
    if (hasState(tarsune::world::Operation::DISAPPEAR)) {
        // The last update may have stopped short of full progress, so the final depth of 256 is
        // set outright.
        model->setPosition(landingPosition - Vector(0.0f, 0.0f, 256.0f, 0.0f));
        clearReveals();
    }
}

} // namespace tarsune::client::scene::operation
