/*
 * Sets how a city grows, with the policy sent as a single byte. A command is built either with a
 * given policy or, through the shorter constructor, with the one the city has already. check
 * refuses foreign cities and unknown policies before apply stores the value and announces the
 * city.
 */
#include "game/World/Commands/SetCityGrowthPolicy.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

SetCityGrowthPolicy::SetCityGrowthPolicy(const City& city) : SetCityGrowthPolicy(city, city.getGrowthPolicy()) {}

SetCityGrowthPolicy::SetCityGrowthPolicy(const City& city, unsigned int policy)
    : city(static_cast<unsigned short>(city.getID())), policy(static_cast<unsigned char>(policy)) {}

std::optional<std::string> SetCityGrowthPolicy::check(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    // The byte is unsigned, so an upper bound is enough. It takes Raze as the highest policy: one
    // added behind it would be refused until this line changes.
    if (policy > CityGrowthPolicy::Raze) {
        return "growth policy " + orvek::core::toString(static_cast<unsigned int>(policy)) + " is unknown.";
    }
    return std::nullopt;
}

void SetCityGrowthPolicy::apply(World& world, unsigned int) const {
    City& ruled = world.getCityManager().get(city);
    ruled.setGrowthPolicy(policy);
    world.sendMessage(WorldMessage::CITY_CHANGED, &ruled);
}

void SetCityGrowthPolicy::describe(CommandFields& fields) {
    fields.u16(city);
    fields.u8(policy);
}

} // namespace tarsune::world
