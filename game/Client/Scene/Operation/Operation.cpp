/*
 * Ties a view to one world operation: it takes over the operation's state and duration, hangs on
 * the territory's scene node and offers the sound, fog and emitter helpers that the concrete
 * effects use. Here refresh brings state changes and update brings time, while derived classes
 * react in their state hooks. Reveals are held in the fog view under this object and have to be
 * withdrawn there.
 */
#include "game/Client/Scene/Operation/Operation.h"

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Scene/SphereEmitter.h"
#include "game/Client/Scene/FogOfWarView.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/EntityState.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"

namespace tarsune::client::scene::operation {

using orvek::core::Vector;

Operation::Operation(const tarsune::world::Operation& operation, WorldScene& scene)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      orvek::core::Entity(operation.getID()),
      orvek::core::StateMachine(0),
      operation(operation),
      scene(scene) {
    // Without audio or a factory the source stays null, so later uses check it first.
    if (orvek::audio::Audio* audio = scene.getAudio(); audio != nullptr && audio->getFactory() != nullptr) {
        soundSource.reset(audio->getFactory()->createSoundSource("Effects", ""));
    }
}

Operation::~Operation() {
    // No reveal outlives its view.
    scene.getFogOfWarView().clearRevealedTerritories(this);
}

void Operation::refresh() {
    if (operation.getTerritory() != nullptr) {
        // Attached before the state is set, because state hooks play sounds from the absolute
        // position, which depends on the parent node.
        scene.addToTerritoryNode(operation.getTerritory()->getID(), this);
    } else {
        removeFromParent();
    }
    setState(operation.getState(), true, true, false);
    setStateDuration(operation.getStateDuration());
}

void Operation::update(unsigned int elapsed) {
    // The machine runs first, so that the sound source gets the position after the hooks have
    // moved the view.
    orvek::core::StateMachine::update(elapsed);
    if (operation.getState() != 0 && soundSource != nullptr) {
        soundSource->setPosition(getAbsolutePosition());
    }
}

float Operation::getProgress() const {
    return getStateDuration() == 0 ? 1.0f : getNormalizedStateProgress();
}

bool Operation::isOwnedByController() const {
    const tarsune::world::Player* player = operation.getPlayer();
    return player != nullptr && player->isController();
}

void Operation::playSound(const std::string& name) {
    if (name.empty()) {
        return;
    }
    const tarsune::world::World& world = scene.getWorld();
    const tarsune::world::Territory* territory = world.getTerritoryManager().containsByCoordinates(
        Topography::getTerritoryCoordinatesByPosition(getAbsolutePosition()));
    if (territory == nullptr) {
        return;
    }
    // The controller's own operation is heard on any territory, another's only where the
    // controller has sighted it, and without a controller not at all.
    if (!isOwnedByController() &&
        (!world.hasController() || !world.getController().hasSightedTerritory(*territory))) {
        return;
    }
    // Told before the audio checks, so the scene learns of the sound even when there is no audio
    // to play it.
    scene.tellSoundPlayed(*this, name);
    orvek::audio::Audio* audio = scene.getAudio();
    if (soundSource == nullptr || audio == nullptr || audio->getSoundManager() == nullptr) {
        return;
    }
    soundSource->setSound(&audio->getSoundManager()->get(name));
    soundSource->play();
}

void Operation::playStateSound(const std::string& state) {
    const std::string& sound = operation.getType().getStates().get(state).getSound();
    if (soundSource != nullptr) {
        // The source is moved now, as the next update would come only after the sound has started.
        soundSource->setPosition(getAbsolutePosition());
    }
    playSound(sound);
}

unsigned int Operation::getTypeStateDuration(const std::string& state) const {
    const double duration = operation.getType().getStates().get(state).getDuration();
    // Zero, negative and NaN durations give 0, since converting a negative double to unsigned is
    // undefined. Fractions are cut: 1500.9 becomes 1500.
    return duration > 0.0 ? static_cast<unsigned int>(duration) : 0u;
}

void Operation::reveal(const tarsune::world::SetByID<tarsune::world::Territory>& territories) {
    if (isOwnedByController()) {
        scene.getFogOfWarView().addRevealedTerritories(this, territories);
    }
}

void Operation::revealNeighbourhood() {
    const tarsune::world::Territory* target = operation.getTerritory();
    if (target == nullptr) {
        return;
    }
    tarsune::world::SetByID<tarsune::world::Territory> territories = target->getNeighbors();
    territories.insert(const_cast<tarsune::world::Territory*>(target));
    reveal(territories);
}

void Operation::clearReveals() {
    if (isOwnedByController()) {
        scene.getFogOfWarView().clearRevealedTerritories(this);
    }
}

// Arguments 180, 90, 0.1 and 1 give the corners (-180, -90, 0.1) and (180, 90, 1): every
// direction, 0.1 to 1 from the centre. The caller has to hand the new emitter to a system.
orvek::scene::SphereEmitter* Operation::makeEmitter(float azimuth, float elevation, float shortest,
                                                     float longest) const {
    return new orvek::scene::SphereEmitter(orvek::scene::Container::getScene(), Vector(-azimuth, -elevation, shortest, 1.0f),
                                           Vector(azimuth, elevation, longest, 1.0f));
}

// The result is relative to the territory's centre, because the view hangs on that territory's
// node. Ground at height 40 over a centre at 10 gives z 30; w, 1 minus 1, is reset to 1. Without a
// target the offset is the origin.
Vector Operation::getGroundOffset(bool clamped) const {
    const tarsune::world::Territory* target = operation.getTerritory();
    if (target == nullptr) {
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    }
    const Vector centre = target->getPosition();
    const Topography& topography = scene.getTopography();
    Vector ground = clamped ? topography.getClampedPositionByPosition(centre) : topography.getPositionByPosition2D(centre);
    ground = ground - centre;
    ground.setW(1.0f);
    return ground;
}

} // namespace tarsune::client::scene::operation
