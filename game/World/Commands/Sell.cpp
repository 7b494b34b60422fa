/*
 * Sells one building of a city, named by its type. check goes from the general to the particular:
 * the city's owner, the type's existence, the building's presence in the city and last whether the
 * city can sell it now. apply leaves the sale itself to the city.
 */
#include "game/World/Commands/Sell.h"

#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/World.h"

namespace tarsune::world {

Sell::Sell(const City& city, const std::string& building)
    : city(static_cast<unsigned short>(city.getID())), building(building) {}

std::optional<std::string> Sell::check(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    const City* seller = &world.getCityManager().get(city);
    const BuildingType* sold = world.getBuildingTypeManager().contains(building);
    if (sold == nullptr) {
        return "the building type \"" + building + "\" does not exist.";
    }
    // The city's buildings are looked up by pointer, so the name has to be resolved to its type
    // first. The cast only fits the key's type; count changes nothing.
    if (seller->getBuildings().count(const_cast<BuildingType*>(sold)) == 0) {
        return building + " does not stand in the city.";
    }
    if (!seller->canSell(*sold)) {
        return "the city cannot sell " + building + " now.";
    }
    return std::nullopt;
}

void Sell::apply(World& world, unsigned int) const {
    // The type is used without a null test because check refuses a name that has none.
    world.getCityManager().get(city).sell(*world.getBuildingTypeManager().contains(building));
}

void Sell::describe(CommandFields& fields) {
    fields.u16(city);
    fields.text(building);
}

} // namespace tarsune::world
