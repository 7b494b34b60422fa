/*
 * Gives RisingSparkles its own effect and a mostly green colour; all state handling is inherited
 * from there.
 */
#include "game/Client/Scene/Operation/Growth.h"

namespace tarsune::client::scene::operation {

Growth::Growth(const tarsune::world::Operation& operation, WorldScene& scene)
    : RisingSparkles(operation, scene, "Effects/Growth", orvek::core::Vector(0.25f, 1.0f, 0.25f, 1.0f)) {}

Growth::~Growth() = default;

} // namespace tarsune::client::scene::operation
