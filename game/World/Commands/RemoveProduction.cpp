/*
 * Takes one entry, named by its position, out of a city's production queue. check tests the owner
 * and the position against the queue as it stands when the command is handled, and apply removes
 * the entry and then announces the city.
 */
#include "game/World/Commands/RemoveProduction.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/ProductionQueue.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

RemoveProduction::RemoveProduction(const City& city, unsigned int index)
    : city(static_cast<unsigned short>(city.getID())), index(static_cast<unsigned char>(index)) {
    // Tests the parameter because the member is already cut to a byte: 256 would be stored as 0
    // and name the first entry.
    if (index > INDEX_MAX) {
        throw orvek::core::Exception("A removal cannot name queue entry " + orvek::core::toString(index) + ".");
    }
}

std::optional<std::string> RemoveProduction::check(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    const City* producer = &world.getCityManager().get(city);
    // An empty queue refuses every index, as even 0 is not below its size.
    if (index >= producer->getProductionQueue().size()) {
        return "Invalid item ID \"" + orvek::core::toString(static_cast<unsigned int>(index)) + "\".";
    }
    return std::nullopt;
}

void RemoveProduction::apply(World& world, unsigned int) const {
    City& producer = world.getCityManager().get(city);
    producer.removeProduction(index);
    // Sent after the removal, so that listeners find the shortened queue.
    world.sendMessage(WorldMessage::CITY_CHANGED, &producer);
}

void RemoveProduction::describe(CommandFields& fields) {
    fields.u16(city);
    fields.u8(index);
}

} // namespace tarsune::world
