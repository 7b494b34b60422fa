#pragma once

#include "engine/Core/StateMachine.h"
#include "engine/Scene/Container.h"

namespace tarsune::client::scene::weapon {

// The view of a weapon mounted on a unit member. The member places it at its
// bone every time the model's bones move and fires it with an effect volume
// (0 silences its sounds).
class Weapon : public orvek::scene::Container, public orvek::core::StateMachine {
public:
    // The weapon's states: at rest and firing.
    enum STATE : unsigned int { IDLE = 0, FIRE = 1 };

    explicit Weapon(orvek::scene::Scene& scene);
    ~Weapon() override;

    // Stores the effect volume and starts firing.
    virtual void use(float volume);
    // Builds the weapon's effects once it stands at its bone; nothing here.
    virtual void createEffects();

    float getEffectVolume() const { return effectVolume; }
    unsigned int getUseCount() const { return useCount; }

private:
    float effectVolume = 0.0f;
    unsigned int useCount = 0;
};

} // namespace tarsune::client::scene::weapon
