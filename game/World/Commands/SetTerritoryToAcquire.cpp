/*
 * Chooses the territory a city acquires next, or clears the choice. One reserved ID stands for
 * "none" between the constructor, check and apply, and becomes a null pointer only when the city
 * is changed. apply does not repeat the tests of check, so it must follow a check that passed.
 */
#include "game/World/Commands/SetTerritoryToAcquire.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

namespace {

// Stands for no territory. A default-made command holds ID 0 instead, which is looked up as a real
// territory.
constexpr unsigned int NO_TERRITORY = 0xFFFFFFFFu;

} // namespace

SetTerritoryToAcquire::SetTerritoryToAcquire(const City& city)
    : territory(city.getTerritoryToAcquire() == nullptr ? NO_TERRITORY : city.getTerritoryToAcquire()->getID()),
      city(static_cast<unsigned short>(city.getID())) {}

std::optional<std::string> SetTerritoryToAcquire::check(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    const City* acquirer = &world.getCityManager().get(city);
    // Clearing the choice needs only the sender's own city, so it is accepted before the lookup,
    // which would refuse this ID.
    if (territory == NO_TERRITORY) {
        return std::nullopt;
    }
    const Territory* acquired = world.getTerritoryManager().contains(territory);
    if (acquired == nullptr) {
        return "Territory with ID " + orvek::core::toString(territory) + " does not exist.";
    }
    if (!acquired->canBeAcquiredByCity(*acquirer)) {
        return "the city cannot acquire territory " + orvek::core::toString(territory) + ".";
    }
    return std::nullopt;
}

void SetTerritoryToAcquire::apply(World& world, unsigned int) const {
    City& acquirer = world.getCityManager().get(city);
    acquirer.setTerritoryToAcquire(territory == NO_TERRITORY ? nullptr : world.getTerritoryManager().contains(territory));
    world.sendMessage(WorldMessage::CITY_CHANGED, &acquirer);
}

void SetTerritoryToAcquire::describe(CommandFields& fields) {
    fields.u32(territory);
    fields.u16(city);
}

} // namespace tarsune::world
