/*
 * Gives the shared Barrage flight code a fixed particle life of 1200 ms and a steady growth curve.
 */
#include "game/Client/Scene/Effect/MissileBarrage.h"

#include "engine/Scene/ScaleAffector.h"

namespace tarsune::client::scene::effect {

using orvek::core::Vector;

MissileBarrage::MissileBarrage(orvek::scene::Scene& scene, float arc, float flightTime, float interval, float delay)
    : Barrage(scene, arc, flightTime, interval, delay, "Effects/Smoke", 1200, 1200) {
    // The base constructor has already attached this affector. Smoke grows fourfold, from half to
    // double size, while the base's colour keys fade it out.
    getScaleAffector().setStartScale(Vector(0.5f, 0.5f, 0.0f, 1.0f));
    getScaleAffector().setEndScale(Vector(2.0f, 2.0f, 0.0f, 1.0f));
}

} // namespace tarsune::client::scene::effect
