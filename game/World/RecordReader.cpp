/*
 * Takes typed fields off a packet and turns a bad one into an exception that names the record. The
 * plain reads fetch a value and then call check; the ranged and ID reads build on them and test
 * the value afterwards. Every failure goes through fail, which puts the record's name in front of
 * the message.
 */
#include "game/World/RecordReader.h"

#include <cmath>
#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"

namespace tarsune::world {

RecordReader::RecordReader(orvek::core::Packet& packet, std::string record)
    : packet(packet), record(std::move(record)) {}

void RecordReader::fail(const std::string& message) const {
    ORVEK_THROW(record + " " + message);
}

// Comes before a value is used, so that a failed read is reported as a short record and not as a
// bad value.
void RecordReader::check() const {
    if (!packet.isGood()) {
        fail("record ends early.");
    }
}

bool RecordReader::readBool() {
    return read8() != 0;
}

unsigned int RecordReader::read8() {
    unsigned char value = 0;
    packet >> value;
    check();
    return value;
}

unsigned int RecordReader::read16() {
    unsigned short value = 0;
    packet >> value;
    check();
    return value;
}

unsigned int RecordReader::read32() {
    unsigned int value = 0;
    packet >> value;
    check();
    return value;
}

std::string RecordReader::readText() {
    std::string value;
    packet >> value;
    check();
    return value;
}

double RecordReader::readFinite(const char* what) {
    double value = 0.0;
    packet >> value;
    check();
    // Infinities are refused along with NaN, under the same message.
    if (!std::isfinite(value)) {
        fail(std::string(what) + " is not a number.");
    }
    return value;
}

unsigned int RecordReader::readByte(unsigned int max, const char* what) {
    const unsigned int value = read8();
    if (value > max) {
        fail(std::string(what) + " " + orvek::core::toString(value) + " is out of range.");
    }
    return value;
}

unsigned int RecordReader::readID(unsigned int width, const RecordContext& context, RecordContext::Kind table,
                                  const char* what, bool noneAllowed) {
    // Any width other than 1 reads two bytes.
    const unsigned int id = width == 1 ? read8() : read16();
    const unsigned int none = width == 1 ? 0xFFu : 0xFFFFu;
    // With noneAllowed, 0xFF in a one-byte field passes without a lookup; without it, 255 is
    // looked up like any other ID. In a two-byte field 255 is an ordinary ID and 0xFFFF takes that
    // role.
    if ((id != none || !noneAllowed) && !context.has(table, id)) {
        fail(std::string(what) + " " + orvek::core::toString(id) + " does not exist.");
    }
    return id;
}

} // namespace tarsune::world
