#pragma once

namespace orvek::scene {

// The update queue numbers of the game's map scenes; a scene runs its queues
// in ascending number. SERIAL runs on the calling thread alone, the others on
// as many threads as the machine has.
struct UpdateQueueID {
    enum : unsigned int {
        SERIAL = 10,
        PARALLEL = 20,
        WEAPONS = 21,
        WEAPON_EFFECTS = 22,
    };
};

} // namespace orvek::scene
