/*
 * Passes the scene and position on to Light and adds no state or behaviour of its own.
 */
#include "engine/Scene/PointLight.h"

namespace orvek::scene {

PointLight::PointLight(Scene& scene, const orvek::core::Vector& position) : Light(scene, position) {}

} // namespace orvek::scene
