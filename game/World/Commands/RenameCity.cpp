/*
 * Gives a city the name the command carries, after its owner and the name's pattern are checked.
 * The constructor copies the name the city has at that moment, so a new name must be set on the
 * city before the command is built from it.
 */
#include "game/World/Commands/RenameCity.h"

#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

RenameCity::RenameCity(const City& city) : city(static_cast<unsigned short>(city.getID())), name(city.getName()) {}

std::optional<std::string> RenameCity::check(const World& world, unsigned int sender) const {
    if (std::optional<std::string> refusal = world.getCityManager().checkOwnCity(city, sender)) {
        return refusal;
    }
    // An empty name passes this test; it is a valid request.
    if (!isAcceptableName(name)) {
        return "the name is too long or holds control characters.";
    }
    return std::nullopt;
}

void RenameCity::apply(World& world, unsigned int) const {
    City& named = world.getCityManager().get(city);
    named.setName(name);
    world.sendMessage(WorldMessage::CITY_CHANGED, &named);
}

void RenameCity::describe(CommandFields& fields) {
    fields.u16(city);
    fields.text(name);
}

} // namespace tarsune::world
