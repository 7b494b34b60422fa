#pragma once

#include "engine/Core/Vector.h"

namespace tarsune::client::scene {

// The colour a share of the way from one colour to another, channel by
// channel: the first itself at 0, the second itself at 1.
orvek::core::Vector mixColors(const orvek::core::Vector& from, const orvek::core::Vector& to, float share);

} // namespace tarsune::client::scene
