#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Entity.h"
#include "engine/Core/StateMachine.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/AnimatedModel.h"
#include "engine/Scene/Container.h"

namespace orvek::audio {
class Source;
}

namespace tarsune::world {
class EntityState;
class Unit;
class UnitSpec;
class UnitType;
class WeaponType;
} // namespace tarsune::world

namespace tarsune::client::scene {
class Topography;
class WorkshopScene;
class WorldScene;
} // namespace tarsune::client::scene

namespace tarsune::client::scene::weapon {
class Weapon;
}

namespace tarsune::client::scene::unit {

// One animated member of a unit group on the map. It mirrors the world
// unit's state: rising out of the ground, walking the path on a smooth curve,
// hopping, burrowing, firing its weapons after its group's cycle, dying and
// sinking. A workshop member previews a unit design: it stays in Idle, plays
// no sounds, never moves and takes the workshop scene's colour. Its model is tinted with the owner's faction colour and carries
// one weapon view per weapon bone; the part of the mesh bound to a weapon bone
// (the weapon's mount) is hidden where no weapon view stands. Only the group's sounding member (cycle 1)
// plays sounds, raises explosions and fires audibly, and only on territories
// the controlling player has sighted.
class Unit : public orvek::scene::Container, public orvek::core::Entity, public orvek::core::StateMachine {
public:
    // The unit type's animated model, tinted through "factionColor".
    class Model : public orvek::scene::AnimatedModel {
    public:
        explicit Model(Unit& unit);
        ~Model() override;

        void bind(orvek::video::Material* material) override;
        void onBonesUpdated() override;

    private:
        Unit& unit;
    };

    Unit(const tarsune::world::Unit& unit, WorldScene& scene);
    Unit(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~Unit() override;

    void create();
    void update(unsigned int elapsed) override;

    void setOffset(const orvek::core::Vector& value);
    void setCycle(unsigned int value) { cycle = value; }
    void setTransformationForPosition(const orvek::core::Vector& position, const orvek::core::Vector& facing);
    orvek::core::Vector getAlignedOffset(const orvek::core::Vector& facing) const;
    void addWeapon(const std::string& bone);
    // Plays the sound for the sounding member on sighted ground and tells
    // the scene's sound listener of it.
    void playSound(const std::string& name);
    const tarsune::world::EntityState* getEntityState(const std::string& name) const;
    virtual float getBufferedNormalizedStateProgress() const;
    orvek::core::Color getFactionColor() const;
    float getEffectVolume() const { return cycle == 1 ? 1.0f : 0.0f; }
    orvek::audio::Source* getSoundSource() const;

    // The point the workshop camera looks at, and its zoom for the model's size.
    orvek::core::Vector getFocus() const;
    float getWorkshopZoomModifier() const;

    const tarsune::world::Unit* getUnit() const { return unit; }
    const tarsune::world::UnitSpec* getUnitSpec() const { return unitSpec; }
    const tarsune::world::UnitType* getUnitType() const;
    const tarsune::world::WeaponType* getWeaponType() const;
    const std::vector<std::pair<weapon::Weapon*, std::string>>& getWeapons() const { return weapons; }
    Model& getModel() const { return *model; }
    unsigned int getCycle() const { return cycle; }
    int getDelay() const { return delay; }
    bool isDelayArmed() const { return delayArmed; }
    float getNormalWeight() const { return normalWeight; }
    const orvek::core::Vector& getOffset() const { return offset; }
    const std::vector<orvek::core::Vector>& getWaypoints() const { return waypoints; }
    unsigned int getIdleTimer() const { return idleTimer; }
    WorldScene* getWorldScene() const { return worldScene; }

protected:
    void onStateEnter() override;
    void onStateUpdate(unsigned int elapsed) override;
    virtual void addFightAnimation() {}
    virtual void addIdleAnimation() {}

    void setNormalWeight(float value) { normalWeight = value; }
    // Whether the controlling player has sighted the world unit's territory.
    bool isSighted() const;

private:
    void queueConstantIdle();
    void buildWaypoints();
    void raiseExplosion();
    void placeAt(const orvek::core::Vector& position);
    void lower(float amount);
    // The previous territory's centre, wrapped next to the current one,
    // relative to the current one; zero without a previous territory.
    orvek::core::Vector getPreviousOffset() const;
    orvek::core::Vector getTerritoryCentre() const;

    int delay = 0;
    bool delayArmed = false;
    unsigned int cycle = 0;
    Model* model = nullptr;
    std::vector<orvek::core::Vector> waypoints;
    unsigned int idleTimer = 0;
    float normalWeight = 0.75f;
    orvek::core::Vector offset;
    orvek::core::Vector facing;
    std::unique_ptr<orvek::audio::Source> firstSoundSource;
    std::unique_ptr<orvek::audio::Source> secondSoundSource;
    Topography* topography = nullptr;
    const tarsune::world::Unit* unit = nullptr;
    const tarsune::world::UnitSpec* unitSpec = nullptr;
    std::string weaponBone;
    std::vector<std::pair<weapon::Weapon*, std::string>> weapons;
    WorldScene* worldScene = nullptr;
    WorkshopScene* workshopScene = nullptr;
    std::vector<std::string> missingSounds;
};

} // namespace tarsune::client::scene::unit
