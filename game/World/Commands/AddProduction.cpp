/*
 * Adds an item to a city's production queue and announces the changed city, once check has applied
 * the shared item rules and then the queue's limit.
 */
#include "game/World/Commands/AddProduction.h"

#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/ProductionQueue.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

AddProduction::AddProduction(const City& city, const std::string& item) : ProductionCommand(city, item) {}

std::optional<std::string> AddProduction::check(const World& world, unsigned int sender) const {
    std::optional<std::string> refusal = checkItem(world, sender);
    if (refusal) {
        return refusal;
    }
    // At ITEMS_MAX the queue is already full, so the last item accepted is the one that brings it
    // to that size.
    if (world.getCityManager().get(city).getProductionQueue().size() >= ProductionQueue::ITEMS_MAX) {
        return "the production queue is full.";
    }
    return std::nullopt;
}

void AddProduction::apply(World& world, unsigned int) const {
    City& producer = world.getCityManager().get(city);
    producer.addProduction(getItemName(world));
    world.sendMessage(WorldMessage::CITY_CHANGED, &producer);
}

} // namespace tarsune::world
