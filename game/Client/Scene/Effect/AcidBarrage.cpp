/*
 * Gives the shared Barrage flight code a short particle life of 250 to 350 ms and a size curve
 * that swells, then shrinks to nothing.
 */
#include "game/Client/Scene/Effect/AcidBarrage.h"

#include "engine/Scene/ScaleAffector.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

AcidBarrage::AcidBarrage(orvek::scene::Scene& scene, float arc, float flightTime, float interval, float delay)
    : Barrage(scene, arc, flightTime, interval, delay, "Effects/Acid", 250, 350) {
    // The base constructor has already created and attached this affector, so only its keys are
    // set here; the size peaks a fifth into the life, after 50 to 70 ms.
    getScaleAffector().setStartScale(Vector(0.5f, 0.5f, 0.0f, 1.0f));
    getScaleAffector().addIntermediateScale(Vector(2.0f, 2.0f, 0.0f, 1.0f), 0.2f);
    getScaleAffector().setEndScale(Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace tarsune::client::scene::effect
