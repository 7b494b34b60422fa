#pragma once

#include <string>

#include "game/World/RecordContext.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

// Reads the fields of one world-state record from a packet, checking each:
// a read past the end throws "<Record> record ends early.", a number that is
// not finite or outside its range and an ID that its table will not hold
// throw a message that names the record and the field. Records are read in
// full before anything of them is applied, so a throw changes nothing.
class RecordReader {
public:
    // The record's name starts every message ("City", "Unit", ...).
    RecordReader(orvek::core::Packet& packet, std::string record);

    orvek::core::Packet& getPacket() const { return packet; }
    // Throws when a read of the packet has failed; for values read straight
    // from the packet.
    void check() const;

    bool readBool();
    unsigned int read8();
    unsigned int read16();
    unsigned int read32();
    std::string readText();
    // A double that must be finite.
    double readFinite(const char* what);
    // A byte of at most max.
    unsigned int readByte(unsigned int max, const char* what);
    // An ID of the table, one or two bytes wide (width); with noneAllowed the
    // value of all bits set means none and passes unchecked.
    unsigned int readID(unsigned int width, const RecordContext& context, RecordContext::Kind table,
                        const char* what, bool noneAllowed);

private:
    [[noreturn]] void fail(const std::string& message) const;

    orvek::core::Packet& packet;
    std::string record;
};

} // namespace tarsune::world
