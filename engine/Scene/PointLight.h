#pragma once

#include "engine/Scene/Light.h"

namespace orvek::scene {

// The light the scene factory makes: a light at a position.
class PointLight : public Light {
public:
    PointLight(Scene& scene, const orvek::core::Vector& position);
};

} // namespace orvek::scene
