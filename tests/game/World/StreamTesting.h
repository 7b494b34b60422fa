/*
 * Runs a world's own Serializer once per record instead of once for the whole save, so each packet
 * can be tagged with its pass, kind and ID. streamRecords() builds that list from the live
 * managers, and differences() pairs two such lists by tag and compares the bytes of each pair. For
 * unit records it also compares readable field lines, which come from the unit itself and not from
 * the packet. joined() and digest() reduce a list to one string and one number for quick equality
 * checks, while listed() shortens the resulting messages for display.
 */
#pragma once

// The whole-world stream cut into its records, for tests that compare two
// games: which records differ, by kind, entity ID and pass, and for a unit
// the fields that differ.

#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Core/Packet.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/World.h"

namespace tarsune::testing {

// One record of the whole-world stream with what it belongs to; a unit's
// record also carries its fields as readable lines.
struct StreamRecord {
    // Stays 0 for records whose serializer call takes no pass: world parameters, log turns and
    // strategy weights.
    unsigned int pass = 0;
    unsigned int object = 0;
    // For diplomacy, statistics, unit designs, log turns and strategy weights this is the owning
    // player's ID. World parameters and pollution belong to no entity and use 0.
    unsigned int id = 0;
    std::string bytes;
    // Empty for every kind but units, which makes the field comparison in differences() do nothing
    // for the others.
    std::vector<std::string> fields;

    // All three parts are needed to tell records apart. Player 3, for instance, yields player,
    // diplomacy and statistics records with ID 3 in each of the three passes.
    std::tuple<unsigned int, unsigned int, unsigned int> key() const { return {pass, object, id}; }
};

inline const char* streamObjectName(unsigned int object) {
    using ObjectID = tarsune::world::Serializer::ObjectID;
    // A kind without a case still gets a printable name, so a message about it shows "unknown"
    // with its ID and pass.
    switch (object) {
    case ObjectID::CITY: return "city";
    case ObjectID::DIPLOMACY: return "diplomacy";
    case ObjectID::EVENT: return "event";
    case ObjectID::OPERATION: return "operation";
    case ObjectID::PLAYER: return "player";
    case ObjectID::POLLUTION: return "pollution";
    case ObjectID::STATISTICS: return "statistics";
    case ObjectID::TERRITORY: return "territory";
    case ObjectID::UNIT: return "unit";
    case ObjectID::UNIT_DESIGN_MANAGER: return "unit designs";
    case ObjectID::WORLD_PARAMETERS: return "world parameters";
    case ObjectID::LOG_TURNS: return "diplomacy log turns";
    case ObjectID::STRATEGY_WEIGHTS: return "strategy weights";
    default: return "unknown";
    }
}

// Unit 17 in pass 2 reads "unit 17 (pass 2)".
inline std::string describe(const StreamRecord& record) {
    std::ostringstream text;
    text << streamObjectName(record.object) << " " << record.id << " (pass " << record.pass << ")";
    return text.str();
}

// A unit's fields, one "name=value" line each, with full precision so that
// a difference in the last bit shows.
inline std::vector<std::string> unitFields(const tarsune::world::Unit& unit) {
    // A missing entity becomes "-", which can't be confused with an entity whose ID is 0.
    auto idOf = [](const auto* entity) { return entity == nullptr ? std::string("-") : std::to_string(entity->getID()); };
    auto number = [](double value) {
        std::ostringstream text;
        // 17 significant digits are enough to tell any two doubles apart; 0.1 prints as
        // 0.10000000000000001. The stream default of 6 would print close values alike.
        text.precision(17);
        text << value;
        return text.str();
    };
    // Territory IDs in path order, so steps 4, 7 and 9 give "4,7,9" and an empty path gives an
    // empty value.
    std::string path;
    for (const tarsune::world::Territory* step : unit.getLastPath()) {
        path += (path.empty() ? "" : ",") + std::to_string(step->getID());
    }
    // differences() compares these lists index by index, so every unit must yield the same entries
    // in the same order. A field that doesn't apply needs a placeholder value, not a missing line.
    return {
        "name=" + unit.getOwnName(),
        "unitSpec=" + unit.getSpec().getName(),
        "player=" + idOf(unit.getPlayer()),
        "order=" + unit.getOrderName(),
        "orderDuration=" + std::to_string(unit.getOrderDuration()),
        "state=" + std::to_string(unit.getState()),
        "health=" + number(unit.getHealth()),
        "movement=" + number(unit.getMovement()),
        "experience=" + number(unit.getExperience()),
        "automatized=" + std::to_string(unit.isAutomatized()),
        "conversionTurn=" + std::to_string(unit.getConversionTurn()),
        "territory=" + idOf(unit.getTerritory()),
        "previousTerritory=" + idOf(unit.getPreviousTerritory()),
        "target=" + idOf(unit.getTarget()),
        "home=" + idOf(unit.getHome()),
        "opponent=" + idOf(unit.getOpponent()),
        "opponentTerritory=" + idOf(unit.getOpponentTerritory()),
        "transport=" + idOf(unit.getTransport()),
        "freight=" + idOf(unit.getFreight()),
        "lastPath=" + path,
    };
}

// The world's saved stream (World::save) cut into its records, in the order
// the stream writes them; the records joined again give the stream itself.
inline std::vector<StreamRecord> streamRecords(tarsune::world::World& world) {
    using tarsune::world::Serializer;
    const Serializer& serializer = world.getSerializer();
    std::vector<StreamRecord> result;
    // The record holds its own string, so it outlives the packet, which is local to each call
    // site. Fields start empty and are filled in afterwards for units.
    auto add = [&result](unsigned int pass, unsigned int object, unsigned int id, orvek::core::Packet& packet) {
        result.push_back({pass, object, id, packet.getData(), {}});
    };
    {
        orvek::core::Packet packet;
        serializer.serializeWorldParameters(packet);
        add(0, Serializer::ObjectID::WORLD_PARAMETERS, 0, packet);
    }
    // The pass is the outer loop: every entity writes its values before the first one writes its
    // references. This nesting and the order of the blocks inside must match World::save, or the
    // joined records no longer equal the saved stream.
    for (const unsigned int pass : {Serializer::Pass::VALUES, Serializer::Pass::REFERENCES, Serializer::Pass::LINKS}) {
        for (tarsune::world::Player* player : world.getPlayerManager().getItems()) {
            // An empty slot adds no record and no bytes.
            if (player == nullptr) {
                continue;
            }
            orvek::core::Packet own, diplomacy, statistics;
            serializer.serializePlayer(*player, own, pass);
            add(pass, Serializer::ObjectID::PLAYER, player->getID(), own);
            serializer.serializeDiplomacy(player->getDiplomacy(), diplomacy, pass);
            add(pass, Serializer::ObjectID::DIPLOMACY, player->getID(), diplomacy);
            serializer.serializeStatistics(player->getStatistics(), statistics, pass);
            add(pass, Serializer::ObjectID::STATISTICS, player->getID(), statistics);
            // Designs are written in this pass only. A player therefore has four records here and
            // three in each of the other two passes, and with the two at the end twelve in all.
            if (pass == Serializer::Pass::VALUES) {
                orvek::core::Packet designs;
                serializer.serializeUnitDesignManager(player->getUnitDesignManager(), designs, pass);
                add(pass, Serializer::ObjectID::UNIT_DESIGN_MANAGER, player->getID(), designs);
            }
        }
        for (tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
            if (territory != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeTerritory(*territory, packet, pass);
                add(pass, Serializer::ObjectID::TERRITORY, territory->getID(), packet);
            }
        }
        for (tarsune::world::City* city : world.getCityManager().getItems()) {
            if (city != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeCity(*city, packet, pass);
                add(pass, Serializer::ObjectID::CITY, city->getID(), packet);
            }
        }
        for (tarsune::world::Unit* unit : world.getUnitManager().getItems()) {
            if (unit != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeUnit(*unit, packet, pass);
                add(pass, Serializer::ObjectID::UNIT, unit->getID(), packet);
                // Relies on add() having just appended this unit's record. The same lines are
                // attached in all three passes, so a differing field may be listed under a pass
                // whose bytes don't hold it.
                result.back().fields = unitFields(*unit);
            }
        }
        for (tarsune::world::Operation* operation : world.getOperationManager().getItems()) {
            if (operation != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeOperation(*operation, packet, pass);
                add(pass, Serializer::ObjectID::OPERATION, operation->getID(), packet);
            }
        }
        for (tarsune::world::Event* event : world.getEventManager().getItems()) {
            if (event != nullptr) {
                orvek::core::Packet packet;
                serializer.serializeEvent(*event, packet, pass);
                add(pass, Serializer::ObjectID::EVENT, event->getID(), packet);
            }
        }
        // One record per pass for the whole world, closing the pass.
        orvek::core::Packet packet;
        serializer.serializePollution(world.getPollution(), packet, pass);
        add(pass, Serializer::ObjectID::POLLUTION, 0, packet);
    }
    // The records of the saved game's own behind the rest.
    for (const unsigned int object : {Serializer::ObjectID::LOG_TURNS, Serializer::ObjectID::STRATEGY_WEIGHTS}) {
        // The kind is the outer loop, so all players' log turns come before the first strategy
        // weights.
        for (tarsune::world::Player* player : world.getPlayerManager().getItems()) {
            if (player != nullptr) {
                orvek::core::Packet packet;
                if (object == Serializer::ObjectID::LOG_TURNS) {
                    serializer.serializeLogTurns(player->getDiplomacy(), packet);
                } else {
                    serializer.serializeStrategyWeights(*player, packet);
                }
                add(0, object, player->getID(), packet);
            }
        }
    }
    return result;
}

inline std::string joined(const std::vector<StreamRecord>& parts) {
    std::string result;
    for (const StreamRecord& record : parts) {
        result += record.bytes;
    }
    return result;
}

// The whole-world stream's digest (FNV-1a): equal streams, equal digests.
inline std::uint64_t digest(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // The cast keeps the digest the same whether plain char is signed or not: byte 0xE9 as a
        // signed char would be widened to set all the high bits before the XOR. The multiplication
        // wraps modulo 2^64, as unsigned arithmetic does.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// The records that differ between two streams, by kind, entity and pass,
// a unit's with the fields that differ; empty when the streams are equal.
inline std::vector<std::string> differences(const std::vector<StreamRecord>& first,
                                            const std::vector<StreamRecord>& second) {
    // Points into the second list, which must stay unchanged while the map is used. Entries are
    // removed as they are matched, so what remains has no partner in the first list.
    std::map<std::tuple<unsigned int, unsigned int, unsigned int>, const StreamRecord*> others;
    for (const StreamRecord& record : second) {
        // Keys are expected to be unique within a list; a repeated key would keep just the later
        // record.
        others[record.key()] = &record;
    }
    std::vector<std::string> result;
    for (const StreamRecord& record : first) {
        const auto found = others.find(record.key());
        if (found == others.end()) {
            result.push_back(describe(record) + " only in the first world");
            continue;
        }
        if (found->second->bytes != record.bytes) {
            const std::string& other = found->second->bytes;
            // Ends at the first unequal byte, or at the shorter length when one record is a prefix
            // of the other. "abc" against "abcde" is reported as byte 3 of 3/5.
            std::size_t at = 0;
            while (at < record.bytes.size() && at < other.size() && record.bytes[at] == other[at]) {
                ++at;
            }
            std::ostringstream text;
            text << describe(record) << " differs from byte " << at << " of " << record.bytes.size() << "/"
                 << other.size();
            const std::vector<std::string>& fields = found->second->fields;
            for (std::size_t i = 0; i < record.fields.size() && i < fields.size(); ++i) {
                if (record.fields[i] != fields[i]) {
                    // The name is printed once, with the first world's value before the second's,
                    // as in "health=10 / 8". Cutting at the first '=' keeps any later one that is
                    // part of the value.
                    text << "; " << record.fields[i] << " / " << fields[i].substr(fields[i].find('=') + 1);
                }
            }
            result.push_back(text.str());
        }
        // Removed whether or not the bytes agreed, otherwise the loop below would report a matched
        // record as missing.
        others.erase(found);
    }
    // These come out sorted by pass, kind and ID, after the messages above, which follow the first
    // list's order.
    for (const auto& [key, record] : others) {
        result.push_back(describe(*record) + " only in the second world");
    }
    // With no message so far, both lists hold the same keys with the same bytes, which leaves
    // order as the cause. Swapped records with identical bytes join to the same string and are not
    // reported.
    if (result.empty() && joined(first) != joined(second)) {
        result.push_back("the same records in another order");
    }
    return result;
}

// At most the first twelve lines, indented, and how many more there are.
inline std::string listed(const std::vector<std::string>& lines) {
    std::string result;
    for (std::size_t i = 0; i < lines.size() && i < 12; ++i) {
        // Each line brings its own leading line break, so the text can follow a heading directly,
        // and an empty list gives an empty string.
        result += "\n  " + lines[i];
    }
    // Fifteen lines show twelve and "... 3 more"; exactly twelve show no such tail.
    if (lines.size() > 12) {
        result += "\n  ... " + std::to_string(lines.size() - 12) + " more";
    }
    return result;
}

} // namespace tarsune::testing
