/*
 * Turns the state of a world unit into the position, tilt, animation, sound and weapon fire of one
 * model on the map. The constructors call create(), which builds the model, then the weapon views,
 * and enters IDLE. onStateEnter() prepares a state and onStateUpdate() plays it by its progress,
 * with delay and delayArmed carrying a postponed shot or death animation from one to the other.
 * Placement goes through setTransformationForPosition(), which works relative to the centre of the
 * unit's territory and does nothing without a world unit.
 */
#include "game/Client/Scene/Unit/Unit.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/Audio.h"
#include "engine/Audio/Factory.h"
#include "engine/Audio/SoundManager.h"
#include "engine/Audio/SoundSource.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Math.h"
#include "engine/Core/Rand.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Shader.h"
#include "engine/Video/Video.h"
#include "game/Client/Scene/ExplosionView.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/Weapon/Weapon.h"
#include "game/Client/Scene/Weapon/WeaponFactory.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/EntityState.h"
#include "game/World/Faction.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/World.h"

namespace tarsune::client::scene::unit {

using orvek::core::Vector;
using WorldUnit = tarsune::world::Unit;

namespace {

const Vector ORIGIN(0.0f, 0.0f, 0.0f, 1.0f);
const Vector VERTICAL(0.0f, 0.0f, 1.0f, 1.0f);
const std::string IDLE = "Idle";
const std::string MOVE = "Move";
const std::string FIGHT = "Fight";
const std::string DIE = "Die";

Vector direction(Vector v) {
    v.setZ(0.0f);
    v.setW(1.0f);
    return v;
}

} // namespace

// Model.

Unit::Model::Model(Unit& unit) : orvek::scene::AnimatedModel(unit.getScene()), unit(unit) {}

Unit::Model::~Model() = default;

void Unit::Model::bind(orvek::video::Material* material) {
    orvek::scene::AnimatedModel::bind(material);
    // The material comes from the unit type, which units of different factions can share, so the
    // colour is set again at each bind.
    if (orvek::video::Shader* shader = getVideo().getRenderer()->getShader(); shader != nullptr) {
        const Vector color = unit.getFactionColor();
        shader->setUniform("factionColor", color, 1);
    }
}

void Unit::Model::onBonesUpdated() {
    const orvek::video::Mesh* mesh = getMesh();
    if (mesh == nullptr) {
        return;
    }
    const std::vector<orvek::core::Matrix>& current = getBones();
    const std::vector<orvek::core::Matrix>& bind = mesh->getBones();
    // Weapon views are siblings of the model, not its children, so the model's position and scale
    // are applied by hand. Without this step they would not follow the animated bones.
    for (const auto& [weapon, bone] : unit.weapons) {
        const std::uint32_t id = mesh->getBoneID(bone);
        if (id == orvek::video::Mesh::NO_BONE || id >= current.size() || id >= bind.size()) {
            continue;
        }
        const orvek::core::Matrix m = current[id] * bind[id];
        Vector translation = orvek::core::Math::getScale(getScale()) * m.getTranslation();
        translation.setW(1.0f);
        weapon->setPosition(getPosition() + translation);
        weapon->setRotation(m.getRotation());
    }
}

// Construction.

Unit::Unit(const WorldUnit& unit, WorldScene& scene)
    : orvek::scene::Container(scene, ORIGIN),
      orvek::core::Entity(unit.getID()),
      orvek::core::StateMachine(0),
      idleTimer(orvek::core::getThreadRand()._get(0u, 15000u)),
      offset(ORIGIN),
      facing(unit.getFacing()),
      topography(&scene.getTopography()),
      unit(&unit),
      worldScene(&scene) {
    if (orvek::audio::Audio* audio = scene.getAudio(); audio != nullptr && audio->getFactory() != nullptr) {
        firstSoundSource.reset(audio->getFactory()->createSoundSource("Effects", ""));
        secondSoundSource.reset(audio->getFactory()->createSoundSource("Effects", ""));
    }
    if (const tarsune::world::UnitType* type = getUnitType()) {
        weaponBone = type->getModel().weaponBone;
    }
    create();
}

// A workshop member has no world unit: its entity ID is the largest unsigned value, it faces along
// the x axis, and topography stays null, which makes setTransformationForPosition() return at
// once.
Unit::Unit(const tarsune::world::UnitSpec& spec, WorkshopScene& scene)
    : orvek::scene::Container(scene, ORIGIN),
      orvek::core::Entity(static_cast<unsigned int>(-1)),
      orvek::core::StateMachine(0),
      idleTimer(orvek::core::getThreadRand()._get(0u, 15000u)),
      normalWeight(0.0f),
      offset(ORIGIN),
      facing(1.0f, 0.0f, 0.0f, 1.0f),
      unitSpec(&spec),
      workshopScene(&scene) {
    if (orvek::audio::Audio* audio = scene.getAudio(); audio != nullptr && audio->getFactory() != nullptr) {
        firstSoundSource.reset(audio->getFactory()->createSoundSource("Effects", ""));
        secondSoundSource.reset(audio->getFactory()->createSoundSource("Effects", ""));
    }
    if (const tarsune::world::UnitType* type = getUnitType()) {
        weaponBone = type->getModel().weaponBone;
    }
    create();
}

Unit::~Unit() = default;

// The order matters: the mesh must be set before the weapon bones are looked up, and the weapons
// must exist before onBonesUpdated() can place them, which in turn comes before createEffects().
void Unit::create() {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    model = new Model(*this);
    model->addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);
    const tarsune::world::UnitType* type = getUnitType();
    if (type != nullptr) {
        const tarsune::world::UnitType::Model& description = type->getModel();
        model->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, description.getMaterial(), 0);
        model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, description.depthMaterial, 0);
        model->setMesh(description.getMesh());
        model->setScale(description.getScale());
        model->setPosition(unit != nullptr ? description.position : description.workshopPosition);
    }
    if (const orvek::video::Mesh* mesh = model->getMesh(); mesh != nullptr && !weaponBone.empty()) {
        std::vector<std::string> bones;
        if (mesh->getBoneID(weaponBone) != orvek::video::Mesh::NO_BONE) {
            bones.push_back(weaponBone);
        }
        // Collects numbered bones from 0 up to the first gap. With weaponBone "Gun" and bones Gun,
        // Gun0, Gun1 and Gun3, the list becomes Gun, Gun0, Gun1, and Gun3 is left out.
        for (unsigned int i = 0;; ++i) {
            const std::string bone = weaponBone + std::to_string(i);
            if (mesh->getBoneID(bone) == orvek::video::Mesh::NO_BONE) {
                break;
            }
            bones.push_back(bone);
        }
        for (const std::string& bone : bones) {
            addWeapon(bone);
        }
        // What the mesh binds to a weapon bone is that weapon's mount (a
        // barrel, a rifle, a gun arm): it shows only while a weapon stands on it.
        for (const std::string& bone : bones) {
            const bool mounted = std::any_of(weapons.begin(), weapons.end(),
                                             [&bone](const auto& weapon) { return weapon.second == bone; });
            model->setBoneShown(bone, mounted);
        }
    }
    model->onBonesUpdated();
    for (auto& [weapon, bone] : weapons) {
        weapon->createEffects();
    }
    addChild(model);
    queueConstantIdle();
    // When a constructor runs this, virtual calls still end in Unit and not in a subclass, so an
    // override of onStateEnter() is not called before its own members exist.
    setState(WorldUnit::IDLE, true, false, false);
}

void Unit::addWeapon(const std::string& bone) {
    const orvek::video::Mesh* mesh = model != nullptr ? model->getMesh() : nullptr;
    if (mesh == nullptr || mesh->getBoneID(bone) == orvek::video::Mesh::NO_BONE) {
        return;
    }
    weapon::Weapon* view = nullptr;
    if (unit != nullptr && worldScene != nullptr) {
        view = weapon::WeaponFactory::create(*unit, *worldScene);
    } else if (unitSpec != nullptr && workshopScene != nullptr) {
        view = weapon::WeaponFactory::create(*unitSpec, *workshopScene);
    }
    if (view == nullptr) {
        return;
    }
    weapons.emplace_back(view, bone);
    view->setScale(model->getScale());
    addChild(view);
}

// Accessors.

const tarsune::world::UnitType* Unit::getUnitType() const {
    if (unit != nullptr) {
        return unit->getType();
    }
    return unitSpec != nullptr ? unitSpec->getUnitType() : nullptr;
}

const tarsune::world::WeaponType* Unit::getWeaponType() const {
    if (unit != nullptr) {
        return unit->getWeaponType();
    }
    return unitSpec != nullptr ? unitSpec->getWeaponType() : nullptr;
}

Vector Unit::getFocus() const {
    Vector focus = model->getPosition();
    if (const orvek::video::Mesh* mesh = model->getMesh()) {
        const tarsune::world::UnitType* type = getUnitType();
        const Vector scale = type != nullptr ? type->getModel().getScale() : Vector(1.0f, 1.0f, 1.0f, 1.0f);
        Vector centre = mesh->getBoundingSphere().getCenter();
        centre.setW(1.0f);
        focus = focus + orvek::core::Math::getScale(scale) * centre;
    }
    focus.setW(1.0f);
    return focus;
}

float Unit::getWorkshopZoomModifier() const {
    const orvek::video::Mesh* mesh = model->getMesh();
    if (mesh == nullptr) {
        return 1.0f;
    }
    return mesh->getBoundingSphere().getRadius() * model->getScale().getX() / 48.0f;
}

const tarsune::world::EntityState* Unit::getEntityState(const std::string& name) const {
    const tarsune::world::UnitType* type = getUnitType();
    return type != nullptr ? type->getStates().contains(name) : nullptr;
}

orvek::core::Color Unit::getFactionColor() const {
    if (workshopScene != nullptr) {
        return workshopScene->getColor();
    }
    if (unit != nullptr && unit->getPlayer() != nullptr && unit->getPlayer()->getFaction() != nullptr) {
        return unit->getPlayer()->getFaction()->getColor();
    }
    return orvek::core::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// Two sources let a new sound start while the first is still playing. When both are busy the
// second is handed out again, so its sound is replaced.
orvek::audio::Source* Unit::getSoundSource() const {
    if (firstSoundSource != nullptr && firstSoundSource->isPlaying()) {
        return secondSoundSource.get();
    }
    return firstSoundSource.get();
}

// Finishes 250 early and then holds at 1: with a duration of 1000, a progress of 375 gives 0.5 and
// 750 already gives 1. The test on the duration also keeps the unsigned subtraction from wrapping
// and the divisor above zero.
float Unit::getBufferedNormalizedStateProgress() const {
    const unsigned int duration = getStateDuration();
    // Short states have no buffer to spare: they move over their whole length.
    if (duration <= 250) {
        return duration == 0 ? 1.0f : std::clamp(float(getStateProgress()) / float(duration), 0.0f, 1.0f);
    }
    return std::clamp(float(getStateProgress()) / float(duration - 250), 0.0f, 1.0f);
}

bool Unit::isSighted() const {
    if (unit == nullptr || unit->getTerritory() == nullptr) {
        return false;
    }
    const tarsune::world::World& world = unit->getWorld();
    return world.hasController() && world.getController().hasSightedTerritory(*unit->getTerritory());
}

Vector Unit::getTerritoryCentre() const {
    if (unit == nullptr || unit->getTerritory() == nullptr) {
        return ORIGIN;
    }
    Vector centre = unit->getTerritory()->getPosition();
    centre.setW(1.0f);
    return centre;
}

Vector Unit::getPreviousOffset() const {
    if (unit == nullptr || unit->getTerritory() == nullptr || unit->getPreviousTerritory() == nullptr) {
        return ORIGIN;
    }
    Vector d = unit->getPreviousTerritory()->getPositionWrapped(*unit->getTerritory()) - getTerritoryCentre();
    d.setW(1.0f);
    return d;
}

// Placement.

Vector Unit::getAlignedOffset(const Vector& f) const {
    // The offset's x runs forward and its y to the left; its z is not used. An offset of (10, 5)
    // stays (10, 5) for a facing along x and becomes (-5, 10) for a facing along y. The facing
    // must have unit length, or the offset is stretched.
    const Vector left = VERTICAL.getCrossProduct(f);
    Vector result = f * offset.getX() + left * offset.getY();
    result.setW(1.0f);
    return result;
}

void Unit::setOffset(const Vector& value) {
    offset = value;
    if (unit != nullptr) {
        setTransformationForPosition(ORIGIN, unit->getFacing());
    }
}

// Stands the member on the ground. The position is relative to the territory's centre, and the
// wanted facing may have any length, since only its direction on the ground is used.
void Unit::setTransformationForPosition(const Vector& position, const Vector& wanted) {
    if (topography == nullptr || unit == nullptr) {
        return;
    }
    // A facing without length keeps the one before.
    Vector f = direction(wanted);
    if (f.getLength() <= 0.0f) {
        // This covers DISPLACE and DROP without a previous territory, where the wanted facing is
        // zero and has no direction to normalise.
        f = facing;
    } else {
        f.normalize();
        facing = f;
    }
    const Vector centre = getTerritoryCentre();
    Vector q = centre + position + getAlignedOffset(f);
    q.setW(1.0f);
    const Vector n = topography->getNormalByPosition2D(q);
    // Leans the up axis from vertical towards the ground's normal. A normal of (0.6, 0, 0.8) with
    // a weight of 0.25 gives (0.15, 0, 0.95); a weight of 0 keeps the member upright and 1 follows
    // the slope fully.
    Vector up = n * normalWeight + VERTICAL * (1.0f - normalWeight);
    up.setW(1.0f);
    // Two cross products make the axes perpendicular: side comes from up and the flat facing, then
    // forward is rebuilt from side and up so that it tilts with the member. Up can be normalised
    // last, because its length does not change the direction of the other two.
    Vector side = up.getCrossProduct(f);
    side.normalize();
    Vector forward = side.getCrossProduct(up);
    forward.normalize();
    up.normalize();
    setRotation(orvek::core::Math::getTransformation(ORIGIN, forward, side, up, Vector(1.0f, 1.0f, 1.0f, 1.0f)));
    Vector g = topography->getClampedPositionByPosition(q);
    g.setZ(g.getZ() + 4.0f);
    Vector relative = g - centre;
    relative.setW(1.0f);
    setPosition(relative);
}

void Unit::placeAt(const Vector& position) {
    setTransformationForPosition(position, unit != nullptr ? unit->getFacing() : facing);
}

// Use it after a placement, which sets the whole position anew; that is why the amounts do not add
// up from update to update. A negative amount raises the member.
void Unit::lower(float amount) {
    Vector p = getPosition();
    p.setZ(p.getZ() - amount);
    setPosition(p);
}

// Sounds and explosions.

void Unit::playSound(const std::string& name) {
    if (name.empty() || cycle != 1) {
        return;
    }
    if (unit != nullptr && !isSighted()) {
        return;
    }
    const Scene& scene = worldScene != nullptr ? static_cast<const Scene&>(*worldScene) : *workshopScene;
    // The listener is told before audio is looked at, so it hears of the sound even when there is
    // no audio or the name is unknown.
    scene.tellSoundPlayed(*this, name);
    orvek::audio::Audio* audio = getScene().getAudio();
    orvek::audio::Source* source = getSoundSource();
    if (audio == nullptr || source == nullptr || audio->getSoundManager() == nullptr) {
        return;
    }
    orvek::audio::Sound* sound = audio->getSoundManager()->contains(name);
    if (sound == nullptr) {
        // Warned once per member and name; the member stays silent.
        if (std::find(missingSounds.begin(), missingSounds.end(), name) == missingSounds.end()) {
            missingSounds.push_back(name);
            ORVEK_WARNING("Unit sound \"" + name + "\" does not exist. Playing nothing.");
        }
        return;
    }
    auto* soundSource = dynamic_cast<orvek::audio::SoundSource*>(source);
    if (soundSource == nullptr) {
        return;
    }
    soundSource->setSound(sound);
    soundSource->setVolume(1.0f);
    soundSource->setPitch(orvek::core::getThreadRand()._get(0.9f, 1.1f));
    soundSource->play();
}

void Unit::raiseExplosion() {
    if (cycle != 1 || unit == nullptr || worldScene == nullptr || !isSighted()) {
        return;
    }
    worldScene->getExplosionView().addExplosion(unit->getOpponentWeaponExplosion(), *unit->getTerritory());
}

void Unit::queueConstantIdle() {
    const tarsune::world::UnitType* type = getUnitType();
    if (type == nullptr || !type->getModel().hasConstantIdle()) {
        return;
    }
    if (const tarsune::world::EntityState* idle = getEntityState(IDLE)) {
        model->addAnimation(idle->getAnimation(), orvek::scene::AnimatedModel::LOOP, 1.0);
    }
}

// States.

void Unit::onStateEnter() {
    const unsigned int state = getState();
    if (unit != nullptr) {
        setStateDuration(unit->getStateDuration());
        if (state != WorldUnit::DIE && state != WorldUnit::DISAPPEAR && unit->getTerritory() != nullptr) {
            unit->getTerritory()->bringToTop(const_cast<WorldUnit&>(*unit));
        }
    }
    switch (state) {
    case WorldUnit::ENDURE:
    case WorldUnit::FIGHT:
        // ENDURE and FIGHT share the placement and the explosion; only FIGHT arms a shot. The
        // cycle serves as its delay: with cycle 300 the member fires after 300 of elapsed time,
        // with cycle 0 already in the onStateUpdate(0) below.
        if (state == WorldUnit::FIGHT) {
            delay = static_cast<int>(cycle);
            delayArmed = true;
        }
        placeAt(ORIGIN);
        raiseExplosion();
        break;
    case WorldUnit::DIE:
        // Each member draws its own delay of up to 1000, so a group does not fall in step. The
        // sound is not delayed, only the animation.
        delay = orvek::core::getThreadRand()._get(0, 1000);
        delayArmed = true;
        if (const tarsune::world::EntityState* die = getEntityState(DIE)) {
            playSound(die->getSound());
        }
        break;
    case WorldUnit::MOVE:
        if (const tarsune::world::EntityState* move = getEntityState(MOVE)) {
            playSound(move->getSound());
            model->clearAnimations();
            model->addAnimation(move->getRandomAnimation(), orvek::scene::AnimatedModel::ONCE,
                                move->getAnimationSpeed());
        }
        queueConstantIdle();
        buildWaypoints();
        break;
    case WorldUnit::IDLE:
        if (unit != nullptr) {
            placeAt(ORIGIN);
        }
        if (const tarsune::world::EntityState* idle = getEntityState(IDLE)) {
            if (idle->getAnimation().empty() || !model->hasAnimation(idle->getAnimation())) {
                model->clearAnimations();
                queueConstantIdle();
            }
            playSound(idle->getSound());
        } else {
            model->setPlayback(orvek::scene::AnimatedModel::ONCE);
        }
        break;
    default:
        break;
    }
    // Applies the state's first position at once, so the member does not stay where the last state
    // left it until the next update. APPEAR, for one, has no case above and relies on this call.
    onStateUpdate(0);
}

void Unit::buildWaypoints() {
    waypoints.clear();
    if (unit == nullptr || unit->getTerritory() == nullptr) {
        return;
    }
    const std::vector<tarsune::world::Territory*>& path = unit->getLastPath();
    if (path.size() < 2) {
        return;
    }
    const Vector centre = getTerritoryCentre();
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == nullptr) {
            continue;
        }
        Vector v = path[i]->getPositionWrapped(*unit->getTerritory()) - centre;
        v.setW(1.0f);
        // An extra point three quarters of the way along the last leg makes the final span of the
        // curve short. Waypoints at x -200, -100 and 0 become -200, -100, -25 and 0.
        if (i + 1 == path.size() && !waypoints.empty()) {
            Vector extra = waypoints.back() * 0.25f + v * 0.75f;
            extra.setW(1.0f);
            waypoints.push_back(extra);
        }
        waypoints.push_back(v);
    }
}

void Unit::update(unsigned int elapsed) {
    orvek::core::StateMachine::update(elapsed);
    const Vector position = getAbsolutePosition();
    if (firstSoundSource != nullptr) {
        firstSoundSource->setPosition(position);
    }
    if (secondSoundSource != nullptr) {
        secondSoundSource->setPosition(position);
    }
}

void Unit::onStateUpdate(unsigned int elapsed) {
    const unsigned int state = getState();
    bool delayedAction = false;
    // Counts down an armed delay and stops at zero: 300 with updates of 200 goes to 100, then 0.
    // delayedAction is true for that single update, and only DIE and FIGHT act on it.
    if (delayArmed) {
        delay = std::max(0, delay - static_cast<int>(elapsed));
        if (delay == 0) {
            delayArmed = false;
            delayedAction = true;
        }
    }
    const float p = getNormalizedStateProgress();
    switch (state) {
    case WorldUnit::APPEAR:
        placeAt(ORIGIN);
        // Rises from 128 below the ground: a quarter of the way through it is still 96 down.
        // DISAPPEAR runs the same way in reverse.
        lower(128.0f * (1.0f - p));
        break;
    case WorldUnit::DISAPPEAR:
        placeAt(ORIGIN);
        lower(128.0f * p);
        break;
    case WorldUnit::DISPLACE: {
        // Hops from the previous territory to this one, facing along the way. With the previous
        // centre at x -60, p = 0 puts the member at -60, p = 0.5 at -30 and 64 up, and p = 1 at 0.
        const Vector d = getPreviousOffset();
        Vector f = d * -1.0f;
        Vector position = d * (1.0f - p);
        position.setW(1.0f);
        setTransformationForPosition(position, f);
        lower(-64.0f * std::sin(orvek::core::Math::PI * p));
        break;
    }
    case WorldUnit::DROP: {
        const Vector d = getPreviousOffset();
        const Vector f = d * -1.0f;
        // Sinks at the previous territory and comes up at this one. p = 0.125 is 64 down and 0.25
        // is 128 down; from there to 0.75 nothing is placed and the member waits below; 0.875 is
        // 64 down again and 1 is level.
        if (p <= 0.25f) {
            setTransformationForPosition(d, f);
            lower(128.0f * 4.0f * p);
        } else if (p >= 0.75f) {
            setTransformationForPosition(ORIGIN, f);
            lower(128.0f * (4.0f * (0.75f - p) + 1.0f));
        }
        break;
    }
    case WorldUnit::DIE:
        if (delayedAction) {
            if (const tarsune::world::EntityState* die = getEntityState(DIE)) {
                model->clearAnimations();
                model->addAnimation(die->getRandomAnimation(), orvek::scene::AnimatedModel::HOLD, 1.0);
            }
        }
        break;
    case WorldUnit::FIGHT:
        if (delayedAction) {
            model->clearAnimations();
            if (const tarsune::world::EntityState* fight = getEntityState(FIGHT)) {
                const tarsune::world::WeaponType* weaponType = getWeaponType();
                std::string name = fight->getAnimation();
                try {
                    // The animation name may hold a placeholder for the weapon's category:
                    // "Fight%1%" with the category "Laser" gives "FightLaser". Turning off the
                    // error bits lets a name without a placeholder pass through unchanged.
                    orvek::core::Formatter format(name);
                    format.exceptions(boost::io::no_error_bits);
                    name = (format % (weaponType != nullptr ? weaponType->getCategoryName() : std::string())).str();
                } catch (const std::exception&) {
                    // A malformed name plays as written.
                }
                model->addAnimation(name, orvek::scene::AnimatedModel::ONCE, 1.0);
                playSound(fight->getSound());
            }
            queueConstantIdle();
            for (std::size_t i = 0; i < weapons.size(); ++i) {
                // Only the first weapon of the member with cycle 1 is given volume, so a member
                // with several weapon bones is heard once while all its weapons are used.
                weapons[i].first->use(i == 0 ? getEffectVolume() : 0.0f);
            }
        }
        break;
    case WorldUnit::IDLE:
        // Testing before subtracting keeps the unsigned timer from wrapping below zero. Each
        // member starts from a random value, so a group's idle animations are spread out over up
        // to 15000 of elapsed time.
        if (elapsed >= idleTimer) {
            idleTimer = orvek::core::getThreadRand()._get(0u, 15000u);
            if (const tarsune::world::EntityState* idle = getEntityState(IDLE)) {
                model->setPlayback(orvek::scene::AnimatedModel::ONCE);
                model->addAnimation(idle->getRandomAnimation(), orvek::scene::AnimatedModel::ONCE, 1.0);
                queueConstantIdle();
                playSound(idle->getSound());
            }
        } else {
            idleTimer -= elapsed;
        }
        break;
    case WorldUnit::MOVE: {
        if (waypoints.empty()) {
            break;
        }
        const float x = getBufferedNormalizedStateProgress();
        // Eases in and out along the path: x = 0.25 has covered only about 0.15 of it, x = 0.5
        // exactly half. In states longer than 250, x reaches 1 before the end, so the member
        // stands at the goal for the last 250.
        const float s = (1.0f - std::cos(orvek::core::Math::PI * x)) / 2.0f;
        const Vector at = orvek::core::Math::catmullRomInterpolation(waypoints, s);
        // The heading is taken from points 0.1 before and after s. At the ends of the path that
        // asks for -0.1 and 1.1, so the interpolation has to accept values outside 0 to 1.
        const Vector ahead = orvek::core::Math::catmullRomInterpolation(waypoints, s + 0.1f);
        const Vector behind = orvek::core::Math::catmullRomInterpolation(waypoints, s - 0.1f);
        setTransformationForPosition(at, ahead - behind);
        break;
    }
    default:
        break;
    }
}

} // namespace tarsune::client::scene::unit
