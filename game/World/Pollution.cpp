/*
 * Carries one intensity value through the serialization passes, with reading kept apart from
 * storing so that a body can be checked before it takes effect.
 */
#include "game/World/Pollution.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/World/Serializer.h"

namespace tarsune::world {

namespace {

// Writer and reader share this test; if they disagreed, the reader would take bytes that belong to
// whatever follows in the packet.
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
    // Nothing is consumed here, so deserialize then merely stores the value it already had.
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

} // namespace tarsune::world
