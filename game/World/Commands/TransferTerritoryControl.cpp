/*
 * Gives control of a territory to one of the sender's cities. check must pass before apply, since
 * apply uses the looked-up territory without a null test. The sender has to own the receiving city
 * and also be the player who controls the territory now.
 */
#include "game/World/Commands/TransferTerritoryControl.h"

#include "engine/Core/LexicalCast.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"

namespace tarsune::world {

TransferTerritoryControl::TransferTerritoryControl(const Territory& territory, const City& city)
    : territory(territory.getID()), city(static_cast<unsigned short>(city.getID())) {}

std::optional<std::string> TransferTerritoryControl::check(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    const Territory* transferred = world.getTerritoryManager().contains(territory);
    if (transferred == nullptr) {
        return "Territory with ID " + orvek::core::toString(territory) + " does not exist.";
    }
    const Player* controller = transferred->getControllingPlayer();
    // A territory without a controller is refused as well, and the null test must come before
    // getID. Players are compared rather than cities, so it does not matter which of the sender's
    // cities holds the territory.
    if (controller == nullptr || controller->getID() != sender) {
        return "the territory is not controlled by the player's cities.";
    }
    // A city always controls the tile it stands on.
    if (transferred->getCity() != nullptr) {
        return "a city stands on the territory.";
    }
    return std::nullopt;
}

void TransferTerritoryControl::apply(World& world, unsigned int) const {
    // The pointer is used at once: check has refused an ID that the territory manager does not
    // contain.
    world.getTerritoryManager().contains(territory)->transferControl(&world.getCityManager().get(city));
}

void TransferTerritoryControl::describe(CommandFields& fields) {
    fields.u32(territory);
    fields.u16(city);
}

} // namespace tarsune::world
