#pragma once

#include <string>

#include "engine/Core/Color.h"
#include "engine/Core/StateMachine.h"
#include "engine/Scene/AnimatedModel.h"
#include "engine/Scene/Container.h"

namespace tarsune::world {
class Unit;
class UnitSpec;
class UnitType;
class WeaponBranch;
class WeaponType;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorkshopScene;
class WorldScene;
} // namespace tarsune::client::scene

namespace tarsune::client::scene::weapon {

// The view of one weapon mounted on a unit member, on the map or in the
// workshop preview. Its own animated model comes from the weapon type's branch
// for the unit's category and is tinted with the owner's colour; its bones
// are the muzzles. Each use runs a volley Windup -> Fire -> Winddown -> Idle
// on the branch's durations, with the branch's sound at the start of each.
class Weapon : public orvek::scene::Container, public orvek::core::StateMachine {
public:
    enum State : unsigned int { IDLE = 0, WINDUP = 1, FIRE = 2, WINDDOWN = 3 };

    // The weapon's model: binds the owner's colour as "factionColor".
    class Model : public orvek::scene::AnimatedModel {
    public:
        explicit Model(Weapon& weapon);
        void bind(orvek::video::Material* material) override;

    private:
        Weapon& weapon;
    };

    // Both throw the data's missing-name error when the weapon type has no
    // branch for the unit's category or the branch's material is not loaded.
    Weapon(const tarsune::world::Unit& unit, WorldScene& scene);
    Weapon(const tarsune::world::UnitSpec& spec, WorkshopScene& scene);
    ~Weapon() override;

    // Starts a volley at Windup (a volley in Windup only takes the volume); 0 mutes it.
    void use(float volume);
    void update(unsigned int elapsed) override;
    // Builds the muzzle effects once the weapon stands at its bone; none here.
    virtual void createEffects();
    // Plays the sound at the weapon: on the map only on a territory the
    // controlling player sights, in the workshop always; the scene's sound
    // listener is told of it.
    void playSound(const std::string& name);

    orvek::core::Color getFactionColor() const;
    const tarsune::world::UnitType& getUnitType() const;
    const tarsune::world::WeaponType& getWeaponType() const;
    const tarsune::world::WeaponBranch& getBranch() const { return *branch; }
    Model& getModel() const { return *model; }
    const tarsune::world::Unit* getUnit() const { return unit; }
    const tarsune::world::UnitSpec* getSpec() const { return spec; }
    WorldScene* getWorldScene() const { return worldScene; }
    WorkshopScene* getWorkshopScene() const { return workshopScene; }
    float getEffectVolume() const { return volume; }

protected:
    void onStateEnter() override;
    void onStateExit() override;

private:
    void create();

    Model* model = nullptr;
    const tarsune::world::Unit* unit = nullptr;
    const tarsune::world::UnitSpec* spec = nullptr;
    float volume = 1.0f;
    WorldScene* worldScene = nullptr;
    WorkshopScene* workshopScene = nullptr;
    const tarsune::world::WeaponBranch* branch = nullptr;
};

} // namespace tarsune::client::scene::weapon
