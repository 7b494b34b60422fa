/*
 * Supplies only a material and a colour; RisingSparkles does the emitting and the switching by
 * state.
 */
#include "game/Client/Scene/Operation/Promotion.h"

namespace tarsune::client::scene::operation {

Promotion::Promotion(const tarsune::world::Operation& operation, WorldScene& scene)
    : RisingSparkles(operation, scene, "Effects/Promotion", orvek::core::Vector(1.0f, 1.0f, 0.25f, 1.0f)) {}

Promotion::~Promotion() = default;

} // namespace tarsune::client::scene::operation
