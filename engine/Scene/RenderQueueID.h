#pragma once

namespace orvek::scene {

// The render queue numbers of the game's map scenes; a scene runs its queues
// in ascending number.
struct RenderQueueID {
    enum : unsigned int {
        SHADOW = 0,
        GROUND_DEPTH = 1,
        GROUND = 2,
        OPAQUE = 20,
        WATER_MASK = 21,
        WATER = 22,
        FISH = 23,
        ROADS = 24,
        VEGETATION = 25,
        OVERLAY = 26,
        OVERLAY_TOP = 27,
        EFFECTS = 40,
        POST_EFFECTS = 41,
        FOG_OF_WAR = 42,
    };
};

} // namespace orvek::scene
