/*
 * Drives the volley of one mounted weapon and plays its sounds. A call to use starts the state
 * machine at Windup; as each timed state ends, onStateExit picks the next one, and onStateEnter
 * loads that state's duration and sound from the weapon's branch. A weapon is built either from a
 * unit on the map or from a design in the workshop, and the type, colour and sound code tells the
 * two apart by which pointers are set. The branch has to be found before create runs, because the
 * model takes its material and mesh from it.
 */
#include "game/Client/Scene/Weapon/Weapon.h"

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Exception.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Video.h"
#include "engine/Core/Rand.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/EntityState.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponBranch.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"

namespace tarsune::client::scene::weapon {

using orvek::core::Vector;

namespace {

// The names are the keys of the states in the branch data, so they must match it exactly. Idle
// falls to null, which onStateEnter takes as nothing to time or play.
const char* stateName(unsigned int state) {
    switch (state) {
    case Weapon::WINDUP:
        return "Windup";
    case Weapon::FIRE:
        return "Fire";
    case Weapon::WINDDOWN:
        return "Winddown";
    default:
        return nullptr;
    }
}

} // namespace

Weapon::Model::Model(Weapon& weapon) : orvek::scene::AnimatedModel(weapon.getScene()), weapon(weapon) {}

// The colour is asked for at every bind and not stored in the model, so a change of owner or of
// workshop colour shows without rebuilding the weapon.
void Weapon::Model::bind(orvek::video::Material* material) {
    orvek::scene::AnimatedModel::bind(material);
    if (orvek::video::Shader* shader = getVideo().getRenderer()->getShader()) {
        shader->setUniform("factionColor", weapon.getFactionColor(), 1);
    }
}

Weapon::Weapon(const tarsune::world::Unit& unit, WorldScene& scene)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      orvek::core::StateMachine(IDLE),
      unit(&unit),
      worldScene(&scene) {
    // Both getters read the unit set in the initialiser list and throw if a type is missing, so a
    // constructed weapon has a valid branch.
    branch = &getWeaponType().getBranches().get(getUnitType().getCategoryName());
    create();
}

Weapon::Weapon(const tarsune::world::UnitSpec& spec, WorkshopScene& scene)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      orvek::core::StateMachine(IDLE),
      spec(&spec),
      workshopScene(&scene) {
    branch = &getWeaponType().getBranches().get(getUnitType().getCategoryName());
    create();
}

Weapon::~Weapon() = default;

void Weapon::create() {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    // Owned by the container from here on, so a failed registration below
    // leaves nothing behind.
    model = new Model(*this);
    // The child is added before it enters any queue or looks up a material, since those steps may
    // throw.
    addChild(model);
    model->addToUpdateQueue(WorldScene::UpdateQueueID::WEAPONS, 0);
    model->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, branch->getMaterial(), 0);
    model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "AnimatedModelDepth", 0);
    model->setMesh(branch->getMesh());
}

// The volume holds for the whole volley: it is stored before Windup is entered, as entering the
// state already plays a sound with it.
void Weapon::use(float value) {
    volume = value;
    setState(WINDUP, true, false, false);
}

void Weapon::update(unsigned int elapsed) {
    orvek::core::StateMachine::update(elapsed);
}

void Weapon::createEffects() {}

// The chain ends at Idle, which has no successor here, so a volley runs once per use and does not
// loop.
void Weapon::onStateExit() {
    switch (getState()) {
    case WINDUP:
        setState(FIRE, true, false, false);
        break;
    case FIRE:
        setState(WINDDOWN, true, false, false);
        break;
    case WINDDOWN:
        setState(IDLE, true, false, false);
        break;
    default:
        break;
    }
}

void Weapon::onStateEnter() {
    const char* name = stateName(getState());
    if (name == nullptr) {
        return;
    }
    // A negative duration is raised to 0 before the cast, as converting a negative double to
    // unsigned is undefined. Fractions are cut: 250.7 becomes 250.
    const tarsune::world::EntityState& state = branch->getStates().get(name);
    // Below 1 ms the state has no time limit.
    setStateDuration(static_cast<unsigned int>(state.getDuration() > 0.0 ? state.getDuration() : 0.0));
    playSound(state.getSound());
}

void Weapon::playSound(const std::string& name) {
    if (name.empty() || volume == 0.0f) {
        return;
    }
    const Vector position = getAbsolutePosition();
    // Map weapons are heard only where the controlling player has sight, so a sound can't give
    // away a hidden unit. A world without a controller stays silent.
    if (unit != nullptr) {
        const tarsune::world::World& world = worldScene->getWorld();
        const tarsune::world::Territory* territory =
            world.getTerritoryManager().containsByCoordinates(Topography::getTerritoryCoordinatesByPosition(position));
        if (territory == nullptr || !world.hasController() || !world.getController().hasSightedTerritory(*territory)) {
            return;
        }
    }
    // The listener is told before the audio checks, so it hears of the sound even when the client
    // runs without audio.
    const Scene& scene = worldScene != nullptr ? static_cast<const Scene&>(*worldScene) : *workshopScene;
    scene.tellSoundPlayed(*this, name);
    orvek::audio::Audio* audio = getScene().getAudio();
    if (audio == nullptr || audio->getFactory() == nullptr) {
        return;
    }
    // The mixer owns the source and drops it when it has finished.
    orvek::audio::SoundSource* source = audio->getFactory()->createManagedSoundSource("Effects", name);
    if (source == nullptr) {
        return;
    }
    source->setPosition(position);
    source->setVolume(volume);
    // Shifts the pitch by up to 5 percent either way, so repeated shots don't sound identical.
    source->setPitch(orvek::core::getThreadRand()._get(0.95f, 1.05f));
    source->play();
}

orvek::core::Color Weapon::getFactionColor() const {
    // The workshop colour comes first because a design has no player to ask.
    if (workshopScene != nullptr) {
        return workshopScene->getColor();
    }
    // The player's colour: white for a player without a faction.
    if (unit != nullptr && unit->getPlayer() != nullptr) {
        return unit->getPlayer()->getColor();
    }
    return orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// Relies on the constructors setting either unit or spec: with no unit, spec is dereferenced
// unchecked.
const tarsune::world::UnitType& Weapon::getUnitType() const {
    const tarsune::world::UnitType* type = unit != nullptr ? unit->getType() : spec->getUnitType();
    if (type == nullptr) {
        ORVEK_THROW("Weapon has no unit type.");
    }
    return *type;
}

const tarsune::world::WeaponType& Weapon::getWeaponType() const {
    const tarsune::world::WeaponType* type = unit != nullptr ? unit->getWeaponType() : spec->getWeaponType();
    if (type == nullptr) {
        ORVEK_THROW("Weapon has no weapon type.");
    }
    return *type;
}

} // namespace tarsune::client::scene::weapon
