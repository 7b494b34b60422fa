#include "game/Client/Scene/Operation/Operation.h"

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundSource.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::operation {

Operation::Operation(const tarsune::world::Operation& operation, WorldScene& scene)
    : orvek::scene::Container(scene, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      orvek::core::Entity(operation.getID()),
      orvek::core::StateMachine(0),
      operation(operation),
      scene(scene) {
    if (orvek::audio::Audio* audio = scene.getAudio(); audio != nullptr && audio->getFactory() != nullptr) {
        soundSource.reset(audio->getFactory()->createSoundSource("Effects", ""));
    }
}

Operation::~Operation() = default;

void Operation::refresh() {
    if (operation.getTerritory() != nullptr) {
        scene.addToTerritoryNode(operation.getTerritory()->getID(), this);
    } else {
        removeFromParent();
    }
    setState(operation.getState(), true, true, false);
    setStateDuration(operation.getStateDuration());
}

void Operation::update(unsigned int elapsed) {
    orvek::core::StateMachine::update(elapsed);
    if (operation.getState() != 0 && soundSource != nullptr) {
        soundSource->setPosition(getAbsolutePosition());
    }
}

} // namespace tarsune::client::scene::operation
