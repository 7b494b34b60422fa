#include "game/World/Pollution.h"

#include <algorithm>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::world {

namespace {

bool hasBody(unsigned int pass) {
    return Serializer::Pass::hasValues(pass);
}

} // namespace

Pollution::Pollution(World& world) : intensity(0.0), world(world) {}

Pollution::~Pollution() = default;

void Pollution::serialize(orvek::core::Packet& packet, unsigned int pass) {
    if (hasBody(pass)) {
        packet << intensity;
    }
}

double Pollution::read(orvek::core::Packet& packet, unsigned int pass) const {
    if (!hasBody(pass)) {
        return intensity;
    }
    double value = -1.0;
    packet >> value;
    if (!packet.isGood()) {
        ORVEK_THROW("Pollution record ends early.");
    }
    // Written as a negation so that a NaN is refused as well.
    if (!(value >= 0.0 && value <= 1.0)) {
        ORVEK_THROW("Pollution intensity " + orvek::core::toString(value) + " is out of range.");
    }
    return value;
}

void Pollution::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    intensity = read(packet, pass);
}


void Pollution::process() {
    const double previous = intensity;
    unsigned int land = 0;
    double sum = 0.0;
    for (const Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory == nullptr) {
            continue;
        }
        if (territory->isLand()) {
            ++land;
        }
        const City* city = territory->getCity();
        if (city != nullptr && city->getPlayer() != nullptr && !city->getPlayer()->isNative()) {
            sum += city->getPollutionPerTurn();
        }
    }
    // A planet without land has nothing to pollute.
    const double value = land == 0 ? 0.0 : sum / static_cast<double>(land);
    // Written as a negation so that a NaN gives 0 as well.
    intensity = !(value > 0.0) ? 0.0 : std::min(value, 1.0);
    world.sendMessage(WorldMessage::POLLUTION_CHANGED, this);
    if (previous < THRESHOLD && intensity >= THRESHOLD) {
        world.getEventManager().raise(Event::NewsGlobalPollutionThresholdReached, Event::EVERY_PLAYER);
    }
}

} // namespace tarsune::world
