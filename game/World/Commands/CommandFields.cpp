/*
 * Writes or reads a command's payload from one description of its fields, the mode deciding the
 * direction of each call. The first refusal is kept: later reads are skipped and later reasons
 * ignored. A reader therefore goes through all its fields, then asks finish, and uses the values
 * only when that returns nothing.
 */
#include "game/World/Commands/CommandFields.h"

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"

namespace tarsune::world {

CommandFields::CommandFields(orvek::core::Packet& packet, Mode mode) : packet(packet), mode(mode) {}

template <typename T>
void CommandFields::number(T& value) {
    if (mode == Mode::WRITE) {
        packet << value;
    } else if (reading()) {
        packet >> value;
        checkGood();
    }
}

void CommandFields::u8(unsigned char& value) {
    number(value);
}

void CommandFields::s8(signed char& value) {
    number(value);
}

void CommandFields::u16(unsigned short& value) {
    number(value);
}

void CommandFields::u32(unsigned int& value) {
    number(value);
}

void CommandFields::text(std::string& value) {
    if (mode == Mode::WRITE) {
        packet << value;
        return;
    }
    if (!reading()) {
        return;
    }
    packet >> value;
    checkGood();
    if (!refusal && value.size() > TEXT_MAX) {
        refusal = "a text is longer than " + orvek::core::toString(TEXT_MAX) + " bytes.";
    }
}

void CommandFields::texts(std::set<std::string>& values, unsigned int max, const std::string& what) {
    if (mode == Mode::WRITE) {
        // The packet's own layout for a set must match the count and texts read below.
        packet << values;
        return;
    }
    // Starts at 0 because u16 leaves it alone once something was refused.
    unsigned short count = 0;
    u16(count);
    if (!refusal && count > max) {
        refusal = "more than " + orvek::core::toString(max) + " " + what + ".";
    }
    values.clear();
    for (unsigned int i = 0; reading() && i < count; ++i) {
        std::string value;
        text(value);
        // Repeated texts collapse in the set, so it may end up smaller than count.
        values.insert(value);
    }
}

void CommandFields::textRows(std::vector<std::string>& values, unsigned int width) {
    // width must not be 0 and values must hold whole rows: 6 texts at width 3 write the count 2,
    // then all 6 texts.
    unsigned short rows = static_cast<unsigned short>(values.size() / width);
    u16(rows);
    if (mode == Mode::WRITE) {
        for (std::string& value : values) {
            text(value);
        }
        return;
    }
    values.clear();
    for (unsigned int i = 0; reading() && i < static_cast<unsigned int>(rows) * width; ++i) {
        text(values.emplace_back());
    }
}

void CommandFields::require(bool holds, const std::string& reason) {
    // reading() is also true while writing, so the mode is tested too; a writer is not held to the
    // rule.
    if (mode == Mode::READ && reading() && !holds) {
        refusal = reason;
    }
}

std::optional<std::string> CommandFields::finish() const {
    if (mode == Mode::WRITE || refusal) {
        return refusal;
    }
    if (packet.getRemaining() != 0) {
        return "malformed payload: " + orvek::core::toString(static_cast<unsigned int>(packet.getRemaining())) +
               " bytes left over.";
    }
    return std::nullopt;
}

bool CommandFields::reading() const {
    return !refusal.has_value();
}

bool CommandFields::atEnd() const {
    return packet.getRemaining() == 0;
}

void CommandFields::checkGood() {
    if (!refusal && !packet.isGood()) {
        refusal = "malformed payload: it ends early.";
    }
}

} // namespace tarsune::world
