#pragma once

#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Packet.h"

namespace tarsune::world {

// A world event for one player or, with receiver 255, for every player. Its
// ID is its slot in the event table. It carries its text arguments and a data
// packet of typed values that its creator appends.
class Event : public orvek::core::Entity {
public:
    static constexpr unsigned int EVERY_PLAYER = 255;

    // What one event record body carries, read before anything changes.
    struct Record {
        unsigned int receiver = EVERY_PLAYER;
        unsigned int type = 0;
        unsigned int turn = 0;
        std::vector<std::string> strings;
        std::string data;
    };

    // The empty event that a record fills.
    Event();
    // An event of a type, raised in a turn for a player (-1 for every player;
    // the receiver is held in 8 bits).
    Event(unsigned int type, unsigned int turn, int receiver);
    virtual ~Event();

    unsigned int getType() const { return type; }
    unsigned int getTurn() const { return turn; }
    unsigned int getReceiver() const { return receiver; }
    const std::vector<std::string>& getStrings() const { return strings; }
    void addString(const std::string& value) { strings.push_back(value); }
    orvek::core::Packet& getData() { return data; }
    const orvek::core::Packet& getData() const { return data; }

    // Receiver (signed byte), type (8-bit), turn (16-bit), the texts (16-bit
    // count) and the data packet (32-bit length and bytes).
    void write(orvek::core::Packet& packet) const;
    // Reads a body without changing anything; throws when it is short.
    static Record read(orvek::core::Packet& packet);
    void apply(const Record& record);

private:
    orvek::core::Packet data;
    unsigned int receiver;
    std::vector<std::string> strings;
    unsigned int turn;
    unsigned int type;
};

} // namespace tarsune::world
