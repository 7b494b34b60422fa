#include "game/World/Event.h"

#include "engine/Core/Exception.h"

namespace tarsune::world {

Event::Event() : orvek::core::Entity(static_cast<unsigned int>(-1)), receiver(EVERY_PLAYER), turn(0), type(0) {}

Event::Event(unsigned int type, unsigned int turn, int receiver)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      receiver(static_cast<unsigned int>(receiver) & 0xFFu),
      turn(turn),
      type(type) {}

Event::~Event() = default;

void Event::write(orvek::core::Packet& packet) const {
    packet << static_cast<signed char>(static_cast<unsigned char>(receiver));
    packet << static_cast<unsigned char>(type);
    packet << static_cast<unsigned short>(turn);
    packet << strings;
    packet.encode(data);
}

Event::Record Event::read(orvek::core::Packet& packet) {
    Record record;
    signed char receiver = 0;
    unsigned char type = 0;
    unsigned short turn = 0;
    packet >> receiver >> type >> turn >> record.strings;
    orvek::core::Packet data;
    packet.decode(data);
    // A data length beyond the last byte leaves the position past the end.
    if (!packet.isGood() || packet.getDecodePosition() > packet.getData().size()) {
        ORVEK_THROW("Event record ends early.");
    }
    record.receiver = static_cast<unsigned char>(receiver);
    record.type = type;
    record.turn = turn;
    record.data = data.getData();
    return record;
}

void Event::apply(const Record& record) {
    receiver = record.receiver;
    type = record.type;
    turn = record.turn;
    strings = record.strings;
    data = orvek::core::Packet(record.data);
}

} // namespace tarsune::world
