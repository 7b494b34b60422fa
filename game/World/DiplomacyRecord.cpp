/*
 * Writes a player's diplomacy to a packet and reads it back in the same order. Reading has two
 * steps: read checks the whole body and fills a Record, throwing on bad data, and apply then
 * copies the Record into the members, so a refused body leaves the diplomacy as it was. The pass
 * selects the parts: values, references or both. Log entries carry just the low byte of their
 * turn, and the whole turns come separately through serializeLogTurns, readLogTurns and
 * applyLogTurns, which must run after the logs they belong to are in place.
 */
#include "game/World/Diplomacy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/World/AI/AI.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/RecordContext.h"
#include "game/World/RecordReader.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"

namespace tarsune::world {

using Action = DiplomacyAction;

// The diplomacy's record body on the wire and in saved games.

namespace {

// Log entries on the wire: the turn, the type and the player ID in a byte
// each; the whole turns follow in a record of their own.
constexpr unsigned int LOG_TURN_WIDTH = 1;

// Zero is a valid contract type, unlike an action code of zero; 2 is refused although it lies
// within the range.
bool isContractType(unsigned int type) {
    return type <= Diplomacy::OpenBordersContract && type != 2;
}

void writeLog(orvek::core::Packet& packet, const std::vector<Diplomacy::LogEntry>& log) {
    // Checked before the size is narrowed to 16 bits, since a cut count would make the reader take
    // the remaining entries for the next field.
    if (log.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    packet << static_cast<unsigned short>(log.size());
    for (const Diplomacy::LogEntry& entry : log) {
        // Only the low byte of the turn goes out: turn 300 is written as 44 (300 - 256).
        packet.encode(entry.turn, LOG_TURN_WIDTH);
        packet << static_cast<unsigned char>(entry.type) << static_cast<unsigned char>(entry.playerID);
    }
}

// Reads either log, as both share one layout; contracts selects which codes are valid. The turns
// returned hold just their low byte until applyLogTurns completes them.
std::vector<Diplomacy::LogEntry> readLog(RecordReader& in, bool contracts) {
    orvek::core::Packet& packet = in.getPacket();
    const unsigned int count = in.read16();
    std::vector<Diplomacy::LogEntry> log;
    log.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        Diplomacy::LogEntry entry;
        unsigned char type = 0;
        unsigned char playerID = 0;
        packet.decode(entry.turn, LOG_TURN_WIDTH);
        packet >> type >> playerID;
        // These fields are taken straight from the packet, so the check must come before their
        // values are used.
        in.check();
        entry.type = type;
        entry.playerID = playerID;
        if (contracts ? !isContractType(entry.type) : (entry.type == 0 || entry.type > Action::TYPE_MAX)) {
            ORVEK_THROW(std::string(contracts ? "Contract type " : "Action code ") +
                        orvek::core::toString(entry.type) + " in the diplomacy log is unknown.");
        }
        // Only the range is checked, not whether the player exists: a log may name a player who
        // has since been removed.
        if (entry.playerID >= static_cast<unsigned int>(World::PLAYERS_MAX)) {
            ORVEK_THROW("Player ID " + orvek::core::toString(entry.playerID) +
                        " in the diplomacy log lies outside the player table.");
        }
        log.push_back(entry);
    }
    return log;
}

void writeTurns(orvek::core::Packet& packet, const std::vector<Diplomacy::LogEntry>& log) {
    if (log.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    packet << static_cast<unsigned short>(log.size());
    for (const Diplomacy::LogEntry& entry : log) {
        packet << entry.turn;
    }
}

// The count has 16 bits, so at most 65535 turns are reserved, whatever the packet claims.
std::vector<unsigned int> readTurns(RecordReader& in) {
    const unsigned int count = in.read16();
    std::vector<unsigned int> turns;
    turns.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        turns.push_back(in.read32());
    }
    return turns;
}

// Tells whether whole turns belong to a log: equal length, and equal low bytes entry by entry. A
// logged 44 fits turn 300, since 300 & 0xFF is 44, but not turn 301.
bool matches(const std::vector<Diplomacy::LogEntry>& log, const std::vector<unsigned int>& turns) {
    if (log.size() != turns.size()) {
        return false;
    }
    for (std::size_t i = 0; i < log.size(); ++i) {
        // Both sides are masked, so a log that already holds whole turns can be matched again.
        if ((turns[i] & 0xFFu) != (log[i].turn & 0xFFu)) {
            return false;
        }
    }
    return true;
}

void writeValues(orvek::core::Packet& packet, const std::vector<double>& values) {
    if (values.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    packet << static_cast<unsigned short>(values.size());
    for (const double value : values) {
        packet << value;
    }
}

// A vector of exactly one value per player slot, each finite and, for
// standings, within 0 .. 1.
std::vector<double> readValues(RecordReader& in, const char* what, bool unit) {
    const unsigned int count = in.read16();
    // Checked before the vector is made, so the packet cannot choose its size.
    if (count != static_cast<unsigned int>(World::PLAYERS_MAX)) {
        ORVEK_THROW(std::string("Diplomacy ") + what + " hold " + orvek::core::toString(count) +
                    " entries instead of " + orvek::core::toString(World::PLAYERS_MAX) + ".");
    }
    std::vector<double> values(count, 0.0);
    for (double& value : values) {
        in.getPacket() >> value;
        in.check();
        // The test for finite values is needed beside the range: NaN compares false with both
        // bounds and would pass them.
        if (!std::isfinite(value) || (unit && (value < 0.0 || value > 1.0))) {
            ORVEK_THROW(std::string("Diplomacy ") + what + " hold a value out of range.");
        }
    }
    return values;
}

// Members go out as IDs, since pointers mean nothing to the reader; apply turns the IDs back into
// players.
void writeSet(orvek::core::Packet& packet, const Diplomacy::Players& set) {
    packet << static_cast<unsigned short>(set.size());
    for (const Player* member : set) {
        packet << static_cast<unsigned short>(member->getID());
    }
}

std::vector<unsigned int> readSet(RecordReader& in, const RecordContext& context) {
    const unsigned int count = in.read16();
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int id = in.read16();
        // An unknown ID refuses the whole record. A repeated ID is let through and vanishes when
        // apply inserts it into a set.
        if (!context.has(RecordContext::PLAYER, id)) {
            ORVEK_THROW("Entity with ID " + orvek::core::toString(id) + " does not exist.");
        }
        ids.push_back(id);
    }
    return ids;
}

} // namespace

// The record body.

void Diplomacy::serialize(orvek::core::Packet& packet, unsigned int pass) {
    // The order written here is the one that read expects, and any change must be made in both.
    // The aggression counters go out in the VALUES pass only, not in FULL.
    const bool full = pass == Serializer::Pass::FULL;
    if (full || pass == Serializer::Pass::VALUES) {
        writeValues(packet, standings);
        writeLog(packet, actionLog);
        writeLog(packet, contractLog);
    }
    if (pass == Serializer::Pass::VALUES) {
        writeValues(packet, aggression);
    }
    if (full || pass == Serializer::Pass::REFERENCES) {
        writeSet(packet, allies);
        writeSet(packet, enemies);
        writeSet(packet, nonAggressionPartners);
        writeSet(packet, researchPartners);
        writeSet(packet, tradingPartners);
        writeSet(packet, openBordersPartners);
    }
}

// Changes no member of the diplomacy. The three flags record which parts were present, so that
// apply leaves the others untouched instead of emptying them.
Diplomacy::Record Diplomacy::read(orvek::core::Packet& packet, unsigned int pass, const RecordContext& context) {
    RecordReader in(packet, "Diplomacy");
    Record record;
    const bool full = pass == Serializer::Pass::FULL;
    record.values = full || pass == Serializer::Pass::VALUES;
    record.counters = pass == Serializer::Pass::VALUES;
    record.references = full || pass == Serializer::Pass::REFERENCES;
    if (record.values) {
        record.standings = readValues(in, "standings", true);
        record.actionLog = readLog(in, false);
        record.contractLog = readLog(in, true);
    }
    if (record.counters) {
        record.aggression = readValues(in, "aggression counters", false);
    }
    if (record.references) {
        for (std::vector<unsigned int>& set : record.sets) {
            set = readSet(in, context);
        }
    }
    return record;
}

// The order must be that in which serialize writes the sets, because apply uses the position in
// the record as the index. An index of 6 or more gives null.
Diplomacy::Players* Diplomacy::getSet(unsigned int index) {
    Players* const sets[] = {&allies,           &enemies,         &nonAggressionPartners,
                             &researchPartners, &tradingPartners, &openBordersPartners};
    return index < 6 ? sets[index] : nullptr;
}

void Diplomacy::apply(const Record& record) {
    if (record.values) {
        standings = record.standings;
        actionLog = record.actionLog;
        contractLog = record.contractLog;
    }
    if (record.counters) {
        aggression = record.aggression;
    }
    if (record.references) {
        // The IDs were checked against the player table as the records before
        // this one leave it; a player removed meanwhile is left out.
        for (unsigned int i = 0; i < 6; ++i) {
            Players& set = *getSet(i);
            // The record holds the complete set, so former members must go first.
            set.clear();
            for (unsigned int id : record.sets[i]) {
                if (Player* member = world.getPlayerManager().contains(id)) {
                    set.insert(member);
                }
            }
        }
    }
}

// Actions first, then contracts, as readLogTurns takes them.
void Diplomacy::serializeLogTurns(orvek::core::Packet& packet) const {
    writeTurns(packet, actionLog);
    writeTurns(packet, contractLog);
}

Diplomacy::LogTurns Diplomacy::readLogTurns(orvek::core::Packet& packet) {
    RecordReader in(packet, "Diplomacy log turns");
    LogTurns turns;
    turns.actions = readTurns(in);
    turns.contracts = readTurns(in);
    return turns;
}

bool Diplomacy::applyLogTurns(const LogTurns& turns) {
    // Both logs are compared before either is changed, so a refusal leaves no half-updated log.
    if (!matches(actionLog, turns.actions) || !matches(contractLog, turns.contracts)) {
        return false;
    }
    for (std::size_t i = 0; i < actionLog.size(); ++i) {
        actionLog[i].turn = turns.actions[i];
    }
    for (std::size_t i = 0; i < contractLog.size(); ++i) {
        contractLog[i].turn = turns.contracts[i];
    }
    return true;
}

void Diplomacy::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    // The context is made from the world as it stands now, so the players named must already exist
    // in it.
    const RecordContext context(world);
    apply(read(packet, pass, context));
}

} // namespace tarsune::world
