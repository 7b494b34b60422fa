#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Core/Version.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class City;
class Diplomacy;
class Event;
class Operation;
class Player;
class Pollution;
class ProductionItem;
class RecordContext;
class Statistics;
class Territory;
class Unit;
class UnitDesignManager;
class World;
class WorldIntegrity;

// Writes and reads the world-state records. A record opens with a one-byte
// object ID; entity records follow with a pass byte and the entity's ID
// (players one byte, territories four, cities, units, operations and events
// two) and the body for that pass. The commands a client sends are the
// classes of Commands/.
//
// Reading is all or nothing: every record of a packet is read and checked
// against the world as the records before it leave it, and only when all of
// them are sound are they applied and announced. A refused packet changes
// nothing.
class Serializer {
public:
    struct ObjectID {
        static constexpr unsigned int CITY = 0;
        static constexpr unsigned int DIPLOMACY = 1;
        static constexpr unsigned int EVENT = 2;
        static constexpr unsigned int OPERATION = 3;
        static constexpr unsigned int PLAYER = 4;
        static constexpr unsigned int POLLUTION = 5;
        static constexpr unsigned int SAVE_GAME_HEADER = 6;
        static constexpr unsigned int STATISTICS = 7;
        static constexpr unsigned int TERRITORY = 8;
        static constexpr unsigned int UNIT = 9;
        static constexpr unsigned int UNIT_DESIGN_MANAGER = 10;
        static constexpr unsigned int WORLD_PARAMETERS = 11;
        // Records of this program's own, written behind the records above so
        // that a stream without them reads as before: the whole turns of a
        // player's diplomacy logs, and a computer player's strategy weights.
        static constexpr unsigned int LOG_TURNS = 128;
        static constexpr unsigned int STRATEGY_WEIGHTS = 129;
    };

    struct Pass {
        // The record announces that the entity is gone.
        static constexpr unsigned int REMOVE = 0;
        // Everything in one record: live updates and single records.
        static constexpr unsigned int FULL = 1;
        // The whole-world stream: values, then references, then links.
        static constexpr unsigned int VALUES = 2;
        static constexpr unsigned int REFERENCES = 3;
        static constexpr unsigned int LINKS = 4;
        // Territory countdowns, a player's explored territories.
        static constexpr unsigned int PARTIAL = 10;

        // The sections of an entity's record that a pass carries.
        static constexpr bool hasValues(unsigned int pass) { return pass == FULL || pass == VALUES; }
        static constexpr bool hasReferences(unsigned int pass) { return pass == FULL || pass == REFERENCES; }
        static constexpr bool hasLinks(unsigned int pass) { return pass == FULL || pass == LINKS; }
    };

    explicit Serializer(World& world);
    ~Serializer();
    Serializer(const Serializer&) = delete;
    Serializer& operator=(const Serializer&) = delete;

    World& getWorld() const { return world; }
    unsigned int getPass() const { return pass; }
    // Above 9 the player and territory writers write partial records.
    void setPass(unsigned int value) { pass = value; }
    // The version of the last saved-game header read; empty before one.
    const tarsune::core::Version& getVersion() const { return version; }

    // Record writers; each appends one record.
    void serializeCity(City& city, orvek::core::Packet& packet, unsigned int pass) const;
    void serializeDiplomacy(Diplomacy& diplomacy, orvek::core::Packet& packet, unsigned int pass) const;
    void serializeEvent(Event& event, orvek::core::Packet& packet, unsigned int pass) const;
    void serializeOperation(Operation& operation, orvek::core::Packet& packet, unsigned int pass) const;
    void serializePlayer(Player& player, orvek::core::Packet& packet, unsigned int pass) const;
    void serializePollution(Pollution& pollution, orvek::core::Packet& packet, unsigned int pass) const;
    void serializeTerritory(Territory& territory, orvek::core::Packet& packet, unsigned int pass) const;
    // The same body in every pass. Throws, writing nothing, for a history
    // longer than a record can count.
    void serializeStatistics(const Statistics& statistics, orvek::core::Packet& packet, unsigned int pass) const;
    void serializeUnit(Unit& unit, orvek::core::Packet& packet, unsigned int pass) const;
    // Passes 1 and 2 only: the owner's ID and the designs. Throws, writing
    // nothing, for a manager of more designs than the record can count.
    void serializeUnitDesignManager(UnitDesignManager& manager, orvek::core::Packet& packet,
                                    unsigned int pass) const;
    void serializeWorldParameters(orvek::core::Packet& packet) const;
    // The byte 6, then this program's version and the controlled player's
    // faction name; throws when the world has no controlled player.
    void serializeSaveGameHeader(orvek::core::Packet& packet) const;
    // The byte 128, the player's ID and the whole turns of its diplomacy
    // logs (Diplomacy::serializeLogTurns); a reader applies them to the logs
    // that the player's diplomacy record before it gave.
    void serializeLogTurns(const Diplomacy& diplomacy, orvek::core::Packet& packet) const;
    // The byte 129, the player's ID, then its computer player's strategy
    // weights: a 16-bit count and per weight the strategy's name and the
    // weight (a double), in name order. Saved games carry them, so that a
    // loaded game plays on as the saved one would; clients are not sent them.
    void serializeStrategyWeights(Player& player, orvek::core::Packet& packet) const;
    // The world parameters, then the world's records (World::serialize)
    // with pass 2, 3 and 4, then every player's log turns: what a client is
    // sent.
    void serializeWorld(orvek::core::Packet& packet) const;
    // serializeWorld, then every player's strategy weights: what a saved game
    // and the auto-save hold.
    void serializeSave(orvek::core::Packet& packet) const;

    // Reads every record left in the packet. A packet with a record that is
    // short, of an unknown kind, names an entity or a definition that does
    // not exist, removes an entity that is not there or carries a value out
    // of range is refused as a whole: orvek::core::Exception with a message
    // that names the record, and the world is left as it was. Records that
    // were read apply one by one: one that fails as it is applied (a receiver
    // of its announcement throwing) is logged as a warning, and the records
    // behind it still apply. With an integrity check, the readers note for
    // it what it looks at in the world once everything is applied.
    void deserialize(orvek::core::Packet& packet, WorldIntegrity* integrity = nullptr);
    // The same for the threads that must not end on a bad peer: false, with
    // the reason in error and logged as a warning.
    bool deserialize(orvek::core::Packet& packet, std::string& error);

    // The client's reader: announces the action to the dialogue when its
    // receiver is not a computer player; false when nothing was announced.
    bool deserializeDiplomacyAction(orvek::core::Packet& packet) const;

    // Client readers. The controlled player gains the technology.
    bool deserializeResearchComplete(orvek::core::Packet& packet) const;
    // The text of "Messages/" and the key, filled with the argument texts
    // that follow; empty for a key without text. Arguments beyond the text's
    // placeholders are ignored.
    std::string deserializeLanguage(orvek::core::Packet& packet) const;

    // Writes a map of resources to values: a 16-bit count, then per entry
    // the resource's name and the value, in the map's order.
    template <typename Map>
    void serializeResourcesByName(const Map& values, orvek::core::Packet& packet) const;

private:
    using Steps = std::vector<std::function<void()>>;

    void readRecord(unsigned int objectID, orvek::core::Packet& packet, RecordContext& context, Steps& steps);
    void readUnitDesignManager(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readPlayer(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readTerritory(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readEvent(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readDiplomacy(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readCity(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readUnit(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readOperation(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readPollution(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readStatistics(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readLogTurns(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readStrategyWeights(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readWorldParameters(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const;
    void readSaveGameHeader(orvek::core::Packet& packet, RecordContext& context, Steps& steps);

    unsigned int pass;
    tarsune::core::Version version;
    World& world;
};

} // namespace tarsune::world

#include "engine/Core/Packet.h"

namespace tarsune::world {

template <typename Map>
void Serializer::serializeResourcesByName(const Map& values, orvek::core::Packet& packet) const {
    packet << static_cast<unsigned short>(values.size());
    for (const auto& [resource, value] : values) {
        packet << resource->getName() << value;
    }
}

} // namespace tarsune::world
