#pragma once

#include "engine/Core/Rand.h"

namespace tarsune::client::scene::effect {

// The calling thread's own generator, installed on first use; the views'
// random rolls and new particles draw from it on whichever queue thread runs them.
inline orvek::core::Rand& threadRandom() {
    if (!orvek::core::rng) {
        orvek::core::rng.reset(new orvek::core::Rand(0));
    }
    return *orvek::core::rng;
}

} // namespace tarsune::client::scene::effect
