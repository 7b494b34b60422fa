#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Video/Mesh.h"
#include "game/Client/Scene/Weapon/Weapon.h"

namespace tarsune::client::scene::weapon {

// A weapon with one effect per muzzle bone ("Muzzle0", "Muzzle1", ... up to
// the first missing number). The effects are built switched off once the
// weapon is mounted, placed on their muzzles and switched on when Fire
// begins, follow the muzzles during Fire and are switched off when it ends.
// Concrete weapons pick the effect of each muzzle.
template <typename Effect>
class GenericWeapon : public Weapon {
public:
    using Weapon::Weapon;

    void createEffects() override {
        const orvek::video::Mesh* mesh = getModel().getMesh();
        if (mesh == nullptr) {
            // Without a mesh one effect stays at the weapon's origin.
            add(std::string(), createEffect(0));
            return;
        }
        for (unsigned int i = 0;; ++i) {
            const std::string bone = "Muzzle" + std::to_string(i);
            if (mesh->getBoneID(bone) == orvek::video::Mesh::NO_BONE) {
                break;
            }
            add(bone, createEffect(i));
        }
    }

    const std::vector<std::pair<std::string, Effect*>>& getEffects() const { return effects; }

protected:
    // A new effect for the muzzle, or null for none.
    virtual Effect* createEffect(unsigned int muzzle) const = 0;
    // Called on each effect just before Fire switches it on.
    virtual void onActivate(Effect& effect) const { (void)effect; }

    void onStateEnter() override {
        Weapon::onStateEnter();
        if (!hasState(FIRE)) {
            return;
        }
        for (auto& [bone, effect] : effects) {
            if (!bone.empty()) {
                effect->setFromTransformation(getModel().getBoneTransformation(bone));
            }
            onActivate(*effect);
            effect->setActive(true);
        }
    }

    void onStateExit() override {
        if (hasState(FIRE)) {
            for (auto& entry : effects) {
                entry.second->setActive(false);
            }
        }
        Weapon::onStateExit();
    }

    void onStateUpdate(unsigned int elapsed) override {
        (void)elapsed;
        if (!hasState(FIRE)) {
            return;
        }
        for (auto& [bone, effect] : effects) {
            if (!bone.empty()) {
                effect->setFromTransformation(getModel().getBoneTransformation(bone));
            }
        }
    }

private:
    void add(const std::string& bone, Effect* effect) {
        if (effect == nullptr) {
            return;
        }
        effects.emplace_back(bone, effect);
        effect->setActive(false);
        addChild(effect);
    }

    std::vector<std::pair<std::string, Effect*>> effects;
};

} // namespace tarsune::client::scene::weapon
