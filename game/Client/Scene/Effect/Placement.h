#pragma once

#include "engine/Core/Matrix.h"
#include "engine/Scene/Component.h"

namespace tarsune::client::scene::effect {

// Puts a component at the matrix's translation with the matrix's rotation.
inline void place(orvek::scene::Component& component, const orvek::core::Matrix& matrix) {
    orvek::core::Vector position = matrix.getTranslation();
    position.setW(1.0f);
    component.setPosition(position);
    component.setRotation(matrix.getRotation());
}

} // namespace tarsune::client::scene::effect
