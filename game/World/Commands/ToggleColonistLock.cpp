/*
 * Switches the lock of one colonist pool in a city. The command carries no wished state, only the
 * city and the pool, so the outcome depends on the lock as it stands when apply runs.
 */
#include "game/World/Commands/ToggleColonistLock.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/World.h"

namespace tarsune::world {

ToggleColonistLock::ToggleColonistLock(const City& city, unsigned int pool)
    : city(static_cast<unsigned short>(city.getID())), pool(static_cast<unsigned char>(pool)) {}

std::optional<std::string> ToggleColonistLock::check(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    // Pools count from 0, so with POOLS at 4 pool 3 passes and pool 4 is refused.
    if (pool >= POOLS) {
        return "colonist pool " + orvek::core::toString(static_cast<unsigned int>(pool)) + " is out of range.";
    }
    return std::nullopt;
}

void ToggleColonistLock::apply(World& world, unsigned int) const {
    world.getCityManager().get(city).toggleColonistLock(pool);
}

void ToggleColonistLock::describe(CommandFields& fields) {
    fields.u16(city);
    fields.u8(pool);
}

} // namespace tarsune::world
