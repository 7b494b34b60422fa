/*
 * Makes an item the current production of one of the sender's cities. check leaves the whole
 * decision to the base's checkItem; apply takes the item's name from the world, sets it and
 * announces the city.
 */
#include "game/World/Commands/SetProduction.h"

#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

SetProduction::SetProduction(const City& city, const std::string& item) : ProductionCommand(city, item) {}

std::optional<std::string> SetProduction::check(const World& world, unsigned int sender) const {
    return checkItem(world, sender);
}

void SetProduction::apply(World& world, unsigned int) const {
    City& producer = world.getCityManager().get(city);
    producer.setProduction(getItemName(world));
    world.sendMessage(WorldMessage::CITY_CHANGED, &producer);
}

} // namespace tarsune::world
