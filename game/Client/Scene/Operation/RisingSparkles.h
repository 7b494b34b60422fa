/*
 * Declares the shared base of the sparkle views, which differ only in the material and colour they
 * pass to the protected constructor.
 */
#pragma once

#include "engine/Core/Vector.h"
#include "game/Client/Scene/Operation/Operation.h"

namespace orvek::scene {
class ColorAffector;
class SimpleParticleSystem;
} // namespace orvek::scene

namespace tarsune::client::scene::operation {

// Sparkles of one colour rising over the target while the operation deploys.
class RisingSparkles : public Operation {
public:
    ~RisingSparkles() override;

    orvek::scene::SimpleParticleSystem* getSystem() const { return system; }

protected:
    RisingSparkles(const tarsune::world::Operation& operation, WorldScene& scene, const std::string& material,
                   const orvek::core::Vector& color);
    void onStateEnter() override;
    void onStateExit() override;

private:
    // The defaulted destructor deletes none of these three pointers: the system is a child of the
    // view, and the emitter and affector are added to the system.
    orvek::scene::ColorAffector* colorAffector;
    orvek::scene::SphereEmitter* emitter;
    orvek::scene::SimpleParticleSystem* system;
};

} // namespace tarsune::client::scene::operation
