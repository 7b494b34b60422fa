/*
 * Turns a world into a flat run of binary records and turns such a run back into changes on a live
 * world. Each record starts with a one-byte object ID, and the writers and readers here must agree
 * byte for byte on what follows, because no common length field lets a reader skip a record.
 * Reading has two phases: the readers decode and check the records against a RecordContext and
 * queue closures, and the queue runs only once the whole packet has been accepted. The context
 * therefore stands for the world as it will be after the records read so far, while the world
 * itself is still the old one. Record order matters: parameters come before territories, and
 * values before the records that build on them. The last three methods decode single messages
 * instead and act on them at once.
 */
#include "game/World/Serializer.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <utility>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/World/AI/AI.h"
#include "game/World/AI/StrategyAgent.h"
#include "game/World/BuildingType.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Faction.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Pollution.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/RecordContext.h"
#include "game/World/RecordReader.h"
#include "game/World/Requirements.h"

#include "game/World/SaveGameHeader.h"
#include "game/World/Sorter.h"
#include "game/World/Statistics.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

namespace {

// Indexed directly by object ID, so the order must follow the ObjectID values up to
// WORLD_PARAMETERS. IDs above that have no entry here and are named separately in deserialize.
const char* const OBJECT_NAMES[] = {"city",       "diplomacy", "event",     "operation",
                                    "player",     "pollution", "saved-game header", "statistics",
                                    "territory",  "unit",      "unit designs", "world parameters"};

// The messages of one entity kind: created, changed, removed.
struct Messages {
    unsigned int created;
    unsigned int changed;
    unsigned int removed;
};

// Lays down object ID, pass and entity ID in that order. The width is 1 for IDs of players, 2 for
// cities, units, events and operations, and 4 for territories; the matching reader must pass the
// same width to readHeader, or the rest of the packet is read out of step.
void writeHeader(orvek::core::Packet& packet, unsigned int objectID, unsigned int pass, unsigned int id,
                 unsigned int width) {
    packet << static_cast<unsigned char>(objectID) << static_cast<unsigned char>(pass);
    packet.encode(id, width);
}

// Reads the pass and the ID of an entity record at its kind's width.
void readHeader(orvek::core::Packet& packet, unsigned int width, unsigned int& pass, unsigned int& id) {
    // The object ID is not read here: deserialize has already consumed it to choose the reader.
    unsigned char passByte = 0;
    packet >> passByte;
    id = 0;
    packet.decode(id, width);
    if (!packet.isGood()) {
        ORVEK_THROW("The record ends inside its header.");
    }
    pass = passByte;
}

// The pass a player or territory record is written with.
unsigned int effectivePass(unsigned int serializerPass, unsigned int pass) {
    // A serializer-wide pass above 9 overrides the one the caller asked for: with 10 set, a call
    // for pass 2 writes 10, while with 9 set it still writes 2. Callers must use the result for
    // both the header and the body, since the reader decodes the body by the pass found in the
    // header.
    return serializerPass > 9 ? serializerPass : pass;
}

// The feature or life form that a discovery event names, discovered by the
// world's controlled player at the event's territory. What the client's
// tables lack is warned about and skipped.
void applyDiscovery(World& world, const Event& event) {
    // One flag picks the table to search: features when set, unit types otherwise. Events of other
    // types leave at the next test, as do events without a name, or a world without a controlled
    // player to credit.
    const bool feature = event.getType() == Event::FeatureDiscovered;
    if ((!feature && event.getType() != Event::LifeformDiscovered) || !world.hasController() ||
        event.getStrings().empty()) {
        return;
    }
    // The event's payload starts with the 32-bit ID of the territory. It is decoded through a
    // local packet, because the event is const and only its bytes are needed.
    orvek::core::Packet data(event.getData().getData());
    std::uint32_t territoryID = 0;
    data >> territoryID;
    // A payload too short to hold the ID ends up as a null territory, and so takes the same
    // warning path as an ID the world does not know.
    Territory* territory = data.isGood() ? world.getTerritoryManager().contains(territoryID) : nullptr;
    const std::string& name = event.getStrings().front();
    if (territory == nullptr) {
        ORVEK_WARNING("Discovery of \"" + name + "\" at the unknown territory " +
                      orvek::core::toString(territoryID) + ".");
        return;
    }
    Player& controller = world.getController();
    if (feature) {
        // A hit returns at once. A miss in either table falls through to the shared warning at the
        // end of the function.
        if (Feature* found = world.getFeatureManager().contains(name)) {
            controller.discoverFeature(*found, *territory);
            return;
        }
    } else if (UnitType* found = world.getUnitTypeManager().contains(name)) {
        controller.discoverUnitType(*found, *territory);
        return;
    }
    ORVEK_WARNING("Discovery of the unknown \"" + name + "\".");
}

// Nothing to undo as an entity leaves beyond its slot.
struct NothingOnLeave {
    template <typename Entity>
    void operator()(Entity&) const {}
};

// Schedules the removal of an entity of a table: out of its slot, announced
// while still readable, unlinked by leaving, then deleted.
template <typename Manager, typename Leaving = NothingOnLeave>
void scheduleRemoval(World& world, Manager& manager, unsigned int id, unsigned int message,
                     std::vector<std::function<void()>>& steps, Leaving leaving = Leaving()) {
    // The step keeps the ID rather than a pointer and looks the entity up when it runs, since
    // steps queued before it may have created or deleted that entity. World and manager are held
    // by reference and must outlive the queue.
    steps.emplace_back([&world, &manager, id, message, leaving] {
        auto* entity = manager.contains(id);
        if (entity == nullptr) {
            return;
        }
        // With false the manager gives up the slot but leaves the object alive, so this step owns
        // it until the delete below. Receivers of the message can still read the entity but no
        // longer find it under its ID, and they must not keep the pointer.
        manager.remove(id, false);
        world.sendMessage(message, entity);
        leaving(*entity);
        delete entity;
    });
}

// What of the world still stands for the player (its being the controlled
// player, an entity it owns, a city taken from it), named; empty when
// nothing does.
std::string holdingOf(const World& world, const Player& player) {
    // Stops at the first holding found, checking the controlled player, then cities, units and
    // operations. The text completes a sentence in the caller's warning, for example "it owns city
    // 12". Managers may have empty slots, hence the null tests in the loops.
    if (world.hasController() && &world.getController() == &player) {
        return "it is the controlled player";
    }
    for (const City* city : world.getCityManager().getItems()) {
        if (city != nullptr && city->getPlayer() == &player) {
            return "it owns city " + orvek::core::toString(city->getID());
        }
        if (city != nullptr && city->getPlayerTakenFrom() == &player) {
            return "city " + orvek::core::toString(city->getID()) + " was taken from it";
        }
    }
    for (const Unit* unit : world.getUnitManager().getItems()) {
        if (unit != nullptr && unit->getPlayer() == &player) {
            return "it owns unit " + orvek::core::toString(unit->getID());
        }
    }
    for (const Operation* operation : world.getOperationManager().getItems()) {
        if (operation != nullptr && operation->getPlayer() == &player) {
            return "it owns operation " + orvek::core::toString(operation->getID());
        }
    }
    return std::string();
}

// Checks the ID of an entity record and the removal rule; true when the
// record removes the entity.
bool checkEntityRecord(RecordContext& context, RecordContext::Kind kind, unsigned int id, unsigned int pass,
                       unsigned int idMax) {
    // idMax is the highest ID allowed, not a count: with 0xFFFE, ID 65534 passes and 65535 is
    // refused.
    if (id > idMax) {
        ORVEK_THROW("ID " + orvek::core::toString(id) + " lies outside its table.");
    }
    context.noteRecord(kind, id, pass);
    // Presence is asked of the context, not of the world, because earlier records of this packet
    // have not been applied yet. Two removals of unit 5 in one packet show the effect: the first
    // marks it absent, so the second finds nothing to remove and the packet is refused.
    const bool present = context.has(kind, id);
    // A player or tile is made by a record that carries its values: one made
    // by a later pass or a partial record alone would stand with none of
    // them (a tile without its coordinates, a player without a faction).
    if (!present && pass != Serializer::Pass::REMOVE && !Serializer::Pass::hasValues(pass) &&
        (kind == RecordContext::PLAYER || kind == RecordContext::TERRITORY)) {
        ORVEK_THROW(std::string(kind == RecordContext::PLAYER ? "Player " : "Territory ") +
                    orvek::core::toString(id) + " does not exist, and a record without its values cannot make it.");
    }
    if (pass == Serializer::Pass::REMOVE) {
        if (!present) {
            ORVEK_THROW("Entity with ID " + orvek::core::toString(id) + " to remove does not exist.");
        }
        context.setPresent(kind, id, false);
        return true;
    }
    // Marks the ID present while still reading, so that later records of the same packet may refer
    // to an entity that exists only as a queued step. This overwrites the earlier state, so a
    // caller that needs to know whether the entity existed must ask before calling this function.
    context.setPresent(kind, id, true);
    return false;
}

// Nothing to do once a new entity has joined its manager.
struct NothingOnJoin {
    template <typename Entity>
    void operator()(Entity&) const {}
};

// Schedules the creation or update of an entity from its checked record. A
// new entity joins its manager before joined sees it and before its creation
// is announced.
template <typename Entity, typename Manager, typename Record, typename Make, typename Joined = NothingOnJoin>
void scheduleUpdate(World& world, Manager& manager, unsigned int id, Record record, const Messages& messages,
                    Make make, std::vector<std::function<void()>>& steps, Joined joined = Joined()) {
    // The checked record moves into the closure and the choice between update and creation is made
    // when the step runs. Two records for the same new ID in one packet thus give one creation
    // followed by one update.
    steps.emplace_back([&world, &manager, id, record = std::move(record), messages, make, joined] {
        Entity* entity = manager.contains(id);
        if (entity != nullptr) {
            // An existing entity is changed in place, so pointers to it held elsewhere in the
            // world stay valid.
            entity->apply(record);
            world.sendMessage(messages.changed, entity);
            return;
        }
        // The entity is held by a unique_ptr until its record is applied. If apply throws, the
        // half-built object is freed and the manager never sees it.
        std::unique_ptr<Entity> made = make();
        made->setID(id);
        made->apply(record);
        // Ownership passes from the unique_ptr to the manager here; the raw pointer stays usable
        // because the manager now keeps the object.
        Entity* added = made.release();
        manager.add(added);
        joined(*added);
        world.sendMessage(messages.created, added);
    });
}

} // namespace

// The version starts out blank and is replaced only when the step queued by readSaveGameHeader
// runs.
Serializer::Serializer(World& world) : pass(Pass::FULL), version("", "", "", ""), world(world) {}

Serializer::~Serializer() = default;

// Record writers.

void Serializer::serializeCity(City& city, orvek::core::Packet& packet, unsigned int pass) const {
    // A removal consists of the header alone. readCity relies on this and returns without reading
    // a body.
    writeHeader(packet, ObjectID::CITY, pass, city.getID(), 2);
    if (pass != Pass::REMOVE) {
        city.serialize(packet, pass);
    }
}

void Serializer::serializeDiplomacy(Diplomacy& diplomacy, orvek::core::Packet& packet, unsigned int pass) const {
    // A diplomacy has no ID of its own and is addressed by its player's. Its body is written in
    // every pass, so its reader has no removal case.
    writeHeader(packet, ObjectID::DIPLOMACY, pass, diplomacy.getPlayer().getID(), 1);
    diplomacy.serialize(packet, pass);
}

void Serializer::serializeEvent(Event& event, orvek::core::Packet& packet, unsigned int pass) const {
    writeHeader(packet, ObjectID::EVENT, pass, event.getID(), 2);
    // The body goes out only in passes that carry values; any other pass is a bare header.
    // readEvent makes the same hasValues test on the pass it read, so the two conditions must
    // change together.
    if (Pass::hasValues(pass)) {
        event.write(packet);
    }
}

void Serializer::serializeOperation(Operation& operation, orvek::core::Packet& packet, unsigned int pass) const {
    writeHeader(packet, ObjectID::OPERATION, pass, operation.getID(), 2);
    if (pass != Pass::REMOVE) {
        operation.serialize(packet, pass);
    }
}

void Serializer::serializePlayer(Player& player, orvek::core::Packet& packet, unsigned int pass) const {
    // The pass is settled once and then used for the header, the removal test and the body, which
    // keeps the three in agreement when the serializer's own pass overrides the argument.
    const unsigned int used = effectivePass(this->pass, pass);
    writeHeader(packet, ObjectID::PLAYER, used, player.getID(), 1);
    if (used != Pass::REMOVE) {
        player.serialize(packet, used);
    }
}

void Serializer::serializePollution(Pollution& pollution, orvek::core::Packet& packet, unsigned int pass) const {
    // The world has a single pollution, so the record has a pass but no ID, and writeHeader does
    // not fit it.
    packet << static_cast<unsigned char>(ObjectID::POLLUTION) << static_cast<unsigned char>(pass);
    pollution.serialize(packet, pass);
}

void Serializer::serializeTerritory(Territory& territory, orvek::core::Packet& packet, unsigned int pass) const {
    const unsigned int used = effectivePass(this->pass, pass);
    writeHeader(packet, ObjectID::TERRITORY, used, territory.getID(), 4);
    if (used != Pass::REMOVE) {
        territory.serialize(packet, used);
    }
}

void Serializer::serializeStatistics(const Statistics& statistics, orvek::core::Packet& packet,
                                     unsigned int pass) const {
    // The body goes to a packet of its own first, so that a history too long
    // for the record leaves nothing behind.
    orvek::core::Packet body;
    body << statistics;
    writeHeader(packet, ObjectID::STATISTICS, pass, statistics.getPlayer().getID(), 1);
    packet << body;
}

void Serializer::serializeUnit(Unit& unit, orvek::core::Packet& packet, unsigned int pass) const {
    writeHeader(packet, ObjectID::UNIT, pass, unit.getID(), 2);
    if (pass != Pass::REMOVE) {
        unit.serialize(packet, pass);
    }
}

void Serializer::serializeUnitDesignManager(UnitDesignManager& manager, orvek::core::Packet& packet,
                                            unsigned int pass) const {
    // In other passes nothing is written, not even the object ID, so a caller may go through all
    // its passes without testing for this itself.
    if (pass != Pass::FULL && pass != Pass::VALUES) {
        return;
    }
    // Checked before the first byte is written, so a refusal leaves the packet as it was.
    if (manager.getCount() > UnitDesignManager::DESIGNS_MAX) {
        ORVEK_THROW("Player " + orvek::core::toString(manager.getPlayer()->getID()) + " has " +
                    orvek::core::toString(manager.getCount()) + " unit designs; a record holds at most " +
                    orvek::core::toString(UnitDesignManager::DESIGNS_MAX) + ".");
    }
    // This header has no pass byte: object ID and player ID are followed directly by the designs.
    // readUnitDesignManager accordingly decodes the body as a FULL one, whichever of the two
    // passes wrote it.
    packet << static_cast<unsigned char>(ObjectID::UNIT_DESIGN_MANAGER)
           << static_cast<unsigned char>(manager.getPlayer()->getID());
    manager.serialize(packet, pass);
}

void Serializer::serializeWorldParameters(orvek::core::Packet& packet) const {
    // The object ID is the whole header, as there is just one set of parameters; both sides use
    // the FULL pass.
    packet << static_cast<unsigned char>(ObjectID::WORLD_PARAMETERS);
    world.getParameters().serialize(packet, Pass::FULL);
}

void Serializer::serializeSaveGameHeader(orvek::core::Packet& packet) const {
    SaveGameHeader header(world);
    packet << static_cast<unsigned char>(ObjectID::SAVE_GAME_HEADER);
    header.serialize(packet, Pass::FULL);
}

void Serializer::serializeLogTurns(const Diplomacy& diplomacy, orvek::core::Packet& packet) const {
    // The turns are written to a packet of their own so that they can be appended as one block of
    // data behind the player ID, and so that a throw while they are gathered leaves the target
    // packet untouched.
    orvek::core::Packet body;
    diplomacy.serializeLogTurns(body);
    packet << static_cast<unsigned char>(ObjectID::LOG_TURNS)
           << static_cast<unsigned char>(diplomacy.getPlayer().getID());
    packet.encodeData(body.getData().data(), body.getData().size());
}

void Serializer::serializeStrategyWeights(Player& player, orvek::core::Packet& packet) const {
    const std::map<std::string, double>& strategies = player.getAI().getStrategyAgent().getStrategies();
    // The reader refuses more weights than a player may hold; the count
    // field itself holds at most 65535.
    if (strategies.size() > orvek::core::Packet::CONTAINER_ELEMENTS_MAX) {
        ORVEK_THROW("Vector contains too many elements.");
    }
    // The count is a 16-bit field, matched by read16 in readStrategyWeights. The size test above
    // must come first, because the cast would silently drop the high bits of a larger number.
    packet << static_cast<unsigned char>(ObjectID::STRATEGY_WEIGHTS) << static_cast<unsigned char>(player.getID())
           << static_cast<unsigned short>(strategies.size());
    // A std::map is walked in key order, so equal weights give equal bytes, and no name can occur
    // twice, which the reader would refuse.
    for (const auto& [strategy, weight] : strategies) {
        packet << strategy << weight;
    }
}

void Serializer::serializeWorld(orvek::core::Packet& packet) const {
    // The parameters must come first: their record gives the reader the map dimension that
    // territory IDs are checked against.
    serializeWorldParameters(packet);
    // The VALUES pass goes ahead of the other two because a player or territory that does not
    // exist yet can be made only by a record with values. By the time REFERENCES and LINKS are
    // read, the entities they point at are known to the reader's context.
    world.serialize(packet, Pass::VALUES);
    world.serialize(packet, Pass::REFERENCES);
    world.serialize(packet, Pass::LINKS);
    // Log turns follow the world's own records because they are laid over diplomacy logs that must
    // already be in place when their step runs.
    for (Player* player : world.getPlayerManager().getItems()) {
        if (player != nullptr) {
            serializeLogTurns(player->getDiplomacy(), packet);
        }
    }
}

void Serializer::serializeSave(orvek::core::Packet& packet) const {
    // A save is the world stream plus the strategy weights of the AI, which serializeWorld leaves
    // out. The weights come last because their reader demands a player that already exists. No
    // save game header is written here; the reader applies a header's version to the records
    // behind it, so a header belongs in front of this output.
    serializeWorld(packet);
    for (Player* player : world.getPlayerManager().getItems()) {
        if (player != nullptr) {
            serializeStrategyWeights(*player, packet);
        }
    }
}

// Reading.

void Serializer::deserialize(orvek::core::Packet& packet, WorldIntegrity* integrity) {
    // One context serves the whole packet and collects what each record changes: which entities
    // are present, the map dimension and the version. If any record is refused, the exception
    // leaves this function before the second loop, and the queued steps are dropped without having
    // run.
    RecordContext context(world);
    context.setIntegrity(integrity);
    Steps steps;
    // Where each record began, kept so that a refusal or a failed step can
    // name its record; the name is written only then.
    struct RecordPlace {
        unsigned int index;
        unsigned char objectID;
        std::uint32_t start;
    };
    const auto name = [](const RecordPlace& place) {
        const unsigned char objectID = place.objectID;
        // The comparison with WORLD_PARAMETERS guards the array index, so it must stay ahead of
        // the other cases. An object ID that no reader knows is still given a printable name,
        // since that is just when the message is needed.
        const std::string kind =
            objectID <= ObjectID::WORLD_PARAMETERS ? std::string(OBJECT_NAMES[objectID])
            : objectID == ObjectID::LOG_TURNS      ? std::string("diplomacy log turns")
            : objectID == ObjectID::STRATEGY_WEIGHTS
                ? std::string("strategy weights")
                : "unknown object ID " + orvek::core::toString(static_cast<unsigned int>(objectID));
        return "World-state record " + orvek::core::toString(place.index) + " (" + kind + ", at byte " +
               orvek::core::toString(static_cast<unsigned int>(place.start)) + ")";
    };
    // The record each step belongs to.
    std::vector<RecordPlace> stepRecords;
    unsigned int index = 0;
    while (packet.getRemaining() > 0) {
        // The position is taken before the object ID is read, so the byte reported in an error is
        // the one the record starts at.
        RecordPlace place{index, 0, packet.getDecodePosition()};
        packet >> place.objectID;
        try {
            // A reader must consume exactly its own record: the next turn of the loop takes the
            // following byte as an object ID.
            readRecord(place.objectID, packet, context, steps);
        } catch (const std::exception& error) {
            ORVEK_THROW(name(place) + " refused: " + error.what());
        }
        // Gives the steps this record added its place and leaves older entries alone. A unit
        // removal queues three steps, so if four were there before, entries 4, 5 and 6 receive its
        // place; a record that queues none adds no entry. The two vectors thus stay the same
        // length, as the second loop needs.
        stepRecords.resize(steps.size(), place);
        ++index;
    }
    // Everything was read and checked: apply in record order. Each record
    // and what its receivers make of it stand on their own: one that fails
    // is logged, and the records behind it still apply.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        try {
            steps[i]();
        } catch (const std::exception& error) {
            ORVEK_WARNING(name(stepRecords[i]) + " failed as it was applied: " + error.what());
        }
    }
}

// Reports a refused packet as a value instead of an exception. False means that reading failed and
// no step ran, with the reason in error. True means only that the packet was accepted: a step that
// failed while being applied is logged by the other overload and does not show here. On success
// error keeps its old content.
bool Serializer::deserialize(orvek::core::Packet& packet, std::string& error) {
    try {
        deserialize(packet);
        return true;
    } catch (const std::exception& caught) {
        error = caught.what();
        ORVEK_WARNING(error);
        return false;
    }
}

void Serializer::readRecord(unsigned int objectID, orvek::core::Packet& packet, RecordContext& context,
                            Steps& steps) {
    // The single place where an object ID is tied to its reader. A new kind of record needs a case
    // here as well as a writer, and a name in deserialize for its error messages.
    switch (objectID) {
    case ObjectID::CITY:
        readCity(packet, context, steps);
        return;
    case ObjectID::EVENT:
        readEvent(packet, context, steps);
        return;
    case ObjectID::OPERATION:
        readOperation(packet, context, steps);
        return;
    case ObjectID::PLAYER:
        readPlayer(packet, context, steps);
        return;
    case ObjectID::POLLUTION:
        readPollution(packet, context, steps);
        return;
    case ObjectID::SAVE_GAME_HEADER:
        readSaveGameHeader(packet, context, steps);
        return;
    case ObjectID::TERRITORY:
        readTerritory(packet, context, steps);
        return;
    case ObjectID::UNIT:
        readUnit(packet, context, steps);
        return;
    case ObjectID::WORLD_PARAMETERS:
        readWorldParameters(packet, context, steps);
        return;
    case ObjectID::UNIT_DESIGN_MANAGER:
        readUnitDesignManager(packet, context, steps);
        return;
    case ObjectID::DIPLOMACY:
        readDiplomacy(packet, context, steps);
        return;
    case ObjectID::STATISTICS:
        readStatistics(packet, context, steps);
        return;
    case ObjectID::LOG_TURNS:
        readLogTurns(packet, context, steps);
        return;
    case ObjectID::STRATEGY_WEIGHTS:
        readStrategyWeights(packet, context, steps);
        return;
    default:
        // The bytes behind it cannot be told apart: the rest of the packet is
        // not read.
        ORVEK_THROW("Unknown object ID " + orvek::core::toString(objectID) + ".");
    }
}

void Serializer::readPlayer(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned int recordPass = 0;
    unsigned int id = 0;
    readHeader(packet, 1, recordPass, id);
    // This is the bound that counts for players. The 0xFF given to checkEntityRecord below is
    // simply the largest value a one-byte ID can have.
    if (id >= static_cast<unsigned int>(World::PLAYERS_MAX)) {
        ORVEK_THROW("Player ID " + orvek::core::toString(id) + " lies outside the player table.");
    }
    PlayerManager& players = world.getPlayerManager();
    if (checkEntityRecord(context, RecordContext::PLAYER, id, recordPass, 0xFF)) {
        World& owner = world;
        // Players do not go through scheduleRemoval, because their removal can still be turned
        // down when the step runs. Holdings are looked up at that moment rather than while
        // reading, so a city removed by an earlier record of the same packet no longer counts.
        steps.emplace_back([&owner, &players, id] {
            Player* leaving = players.contains(id);
            if (leaving == nullptr) {
                return;
            }
            // A player leaves only with what it owns: while anything of the
            // world still stands for it, the record is refused.
            const std::string held = holdingOf(owner, *leaving);
            if (!held.empty()) {
                ORVEK_WARNING("The removal of player " + orvek::core::toString(id) + " was refused: " + held + ".");
                return;
            }
            // The others forget the player before it is deleted.
            for (Player* other : players.getItems()) {
                if (other != nullptr && other != leaving) {
                    other->removeContact(*leaving);
                    other->getDiplomacy().forget(*leaving);
                }
            }
            // The slot is emptied before the message goes out, and the object is deleted only
            // after it, the same order that scheduleRemoval keeps.
            players.remove(id, false);
            owner.sendMessage(WorldMessage::PLAYER_REMOVED, leaving);
            delete leaving;
        });
        return;
    }
    Player::Record record = Player::read(packet, recordPass, context);
    World& target = world;
    scheduleUpdate<Player>(
        world, players, id, std::move(record),
        Messages{WorldMessage::PLAYER_CREATED, WorldMessage::PLAYER_CHANGED, WorldMessage::PLAYER_REMOVED},
        [&target] { return std::make_unique<Player>(target, "", ""); }, steps);
}

void Serializer::readUnitDesignManager(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned char idByte = 0;
    packet >> idByte;
    if (!packet.isGood()) {
        ORVEK_THROW("The record ends inside its header.");
    }
    const unsigned int id = idByte;
    // Designs belong to a player and cannot create one, so the player must be present already, in
    // the world or through an earlier record of this packet.
    if (id >= static_cast<unsigned int>(World::PLAYERS_MAX) || !context.has(RecordContext::PLAYER, id)) {
        ORVEK_THROW("Player with ID " + orvek::core::toString(id) + " does not exist.");
    }
    // The designs sit behind a shared_ptr because std::function needs a copyable closure, and
    // because the captures of a non-mutable lambda are const: through the pointer the step can
    // still move the designs out. For the same reason the step may run only once.
    auto designs =
        std::make_shared<UnitDesignManager::Designs>(UnitDesignManager::read(world, packet, Pass::FULL));
    World& target = world;
    steps.emplace_back([&target, id, designs] {
        // Looked up again although the context knew the player: the step that should have created
        // it may have failed, and then there is nothing to apply to.
        Player* player = target.getPlayerManager().contains(id);
        if (player == nullptr) {
            return;
        }
        UnitDesignManager& manager = player->getUnitDesignManager();
        manager.apply(std::move(*designs));
        target.sendMessage(WorldMessage::UNIT_DESIGNS_CHANGED, &manager);
    });
}

void Serializer::readTerritory(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned int recordPass = 0;
    unsigned int id = 0;
    readHeader(packet, 4, recordPass, id);
    // Map sizes keep every territory ID below 0xFFFF, the "none" of the
    // 16-bit references.
    if (id >= 0xFFFF) {
        ORVEK_THROW("Territory ID " + orvek::core::toString(id) + " lies outside the territory table.");
    }
    // Every tile of the map has its slot, and the map has no others.
    const orvek::core::Vector& dimension = context.getDimension();
    // A zero, negative or NaN length becomes 0, since converting a negative float to unsigned is
    // undefined in C++. With 0 tiles every ID is refused. A map of 80 by 50 has 4000 tiles and
    // accepts the IDs 0 to 3999.
    const auto side = [](float length) { return length > 0.0f ? static_cast<unsigned int>(length) : 0u; };
    const unsigned int tiles = side(dimension.getX()) * side(dimension.getY());
    if (id >= tiles) {
        ORVEK_THROW("Territory ID " + orvek::core::toString(id) + " lies outside the map of " +
                    orvek::core::toString(tiles) + " tiles.");
    }
    TerritoryManager& territories = world.getTerritoryManager();
    // True stands for a removal, which is the one thing a territory record may not ask for, so it
    // refuses the packet.
    if (checkEntityRecord(context, RecordContext::TERRITORY, id, recordPass, 0xFFFE)) {
        // Neighbours, units, cities and the players' map knowledge all point
        // at tiles: a tile leaves only with the whole world, never by a record.
        ORVEK_THROW("Territory " + orvek::core::toString(id) + " cannot be removed on its own.");
    }
    Territory::Record record = Territory::read(packet, recordPass, context);
    // Passes without values carry no coordinates, so there is nothing to compare. On a map 80
    // wide, a record for x 5 and y 2 must have ID 2 * 80 + 5 = 165; under any other ID it is
    // refused.
    if (record.values) {
        // The coordinate lookup relies on tile (x, y) sitting in slot y x width + x.
        const unsigned int expected =
            static_cast<unsigned int>(record.y) * static_cast<unsigned int>(context.getDimension().getX()) + record.x;
        if (expected != id) {
            ORVEK_THROW("Territory " + orvek::core::toString(id) + " carries the coordinates of territory " +
                        orvek::core::toString(expected) + ".");
        }
    }
    World& target = world;
    scheduleUpdate<Territory>(
        world, territories, id, std::move(record),
        Messages{WorldMessage::TERRITORY_CREATED, WorldMessage::TERRITORY_CHANGED, WorldMessage::TERRITORY_REMOVED},
        [&target] { return std::make_unique<Territory>(target); }, steps);
}

void Serializer::readEvent(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned int recordPass = 0;
    unsigned int id = 0;
    readHeader(packet, 2, recordPass, id);
    EventManager& events = world.getEventManager();
    // Events may use the full two-byte range, while cities and units stop at 0xFFFE.
    if (checkEntityRecord(context, RecordContext::EVENT, id, recordPass, 0xFFFF)) {
        scheduleRemoval(world, events, id, WorldMessage::EVENT_REMOVED, steps);
        return;
    }
    const bool body = Pass::hasValues(recordPass);
    Event::Record record;
    if (body) {
        record = Event::read(packet);
    }
    World& target = world;
    steps.emplace_back([&target, &events, id, body, recordPass, record = std::move(record)] {
        Event* event = events.contains(id);
        // Settled when the step runs, and remembered because the pointer is no longer null by the
        // time the announcement is decided. An event is made even by a record without a body.
        const bool created = event == nullptr;
        if (created) {
            event = new Event();
            event->setID(id);
            events.add(event);
        }
        if (body) {
            event->apply(record);
        }
        // On a client the controlled player learns what a discovery event
        // names: in the links pass of a whole world, or with a live event.
        if (!target.isServer() && (recordPass == Pass::FULL || recordPass == Pass::LINKS)) {
            applyDiscovery(target, *event);
        }
        // An updated event is not announced again.
        if (created) {
            target.sendMessage(WorldMessage::EVENT_CREATED, event);
        }
    });
}

void Serializer::readDiplomacy(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned int recordPass = 0;
    unsigned int id = 0;
    readHeader(packet, 1, recordPass, id);
    // The context's answer covers both an ID outside the table and an empty slot, and a diplomacy
    // record never creates a player.
    if (!context.has(RecordContext::PLAYER, id)) {
        ORVEK_THROW("Entity with ID " + orvek::core::toString(id) + " does not exist.");
    }
    Diplomacy::Record record = Diplomacy::read(packet, recordPass, context);
    World& target = world;
    steps.emplace_back([&target, id, record = std::move(record)] {
        Player* player = target.getPlayerManager().contains(id);
        if (player == nullptr) {
            return;
        }
        player->getDiplomacy().apply(record);
        target.sendMessage(WorldMessage::DIPLOMACY_CHANGED, &player->getDiplomacy());
    });
}

namespace {

// The player ID of one of this program's own records: a player the records
// before it made or kept.
unsigned int readOwnRecordPlayer(orvek::core::Packet& packet, const RecordContext& context) {
    // The header is a single player ID byte; there is no pass, so readHeader cannot be used for
    // these records.
    unsigned char id = 0;
    packet >> id;
    if (!packet.isGood()) {
        ORVEK_THROW("The record ends inside its header.");
    }
    if (!context.has(RecordContext::PLAYER, id)) {
        ORVEK_THROW("Entity with ID " + orvek::core::toString(static_cast<unsigned int>(id)) + " does not exist.");
    }
    return id;
}

} // namespace

void Serializer::readLogTurns(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    const unsigned int id = readOwnRecordPlayer(packet, context);
    Diplomacy::LogTurns turns = Diplomacy::readLogTurns(packet);
    World& target = world;
    steps.emplace_back([&target, id, turns = std::move(turns)] {
        Player* player = target.getPlayerManager().contains(id);
        if (player == nullptr) {
            return;
        }
        // Turns that do not fit the logs (a log record lost on the way) leave
        // the logs' turns as their record gave them.
        if (!player->getDiplomacy().applyLogTurns(turns)) {
            ORVEK_WARNING("The diplomacy log turns of player " + orvek::core::toString(id) +
                          " do not match its logs; the logs keep their turns' low bytes.");
        }
    });
}

void Serializer::readStrategyWeights(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    const unsigned int id = readOwnRecordPlayer(packet, context);
    RecordReader in(packet, "Strategy weights");
    const unsigned int count = in.read16();
    // Refused before the loop starts, so an oversized count does not lead to reading or storing
    // any entries.
    if (count > Player::STRATEGIES_MAX) {
        ORVEK_THROW("Player record holds " + orvek::core::toString(count) + " strategy weights; at most " +
                    orvek::core::toString(Player::STRATEGIES_MAX) + " are allowed.");
    }
    std::map<std::string, double> strategies;
    for (unsigned int i = 0; i < count; ++i) {
        const std::string strategy = in.readText();
        const double weight = in.readFinite("strategy weight");
        // emplace reports false when the name is already in the map, so a second "x" refuses the
        // packet instead of silently keeping the first weight. An empty name is refused before
        // anything is inserted.
        if (strategy.empty() || !strategies.emplace(strategy, weight).second) {
            ORVEK_THROW("Player record names the strategy \"" + strategy + "\" twice or without a name.");
        }
    }
    World& target = world;
    steps.emplace_back([&target, id, strategies = std::move(strategies)] {
        if (Player* player = target.getPlayerManager().contains(id)) {
            player->getAI().getStrategyAgent().setStrategies(strategies);
        }
    });
}

void Serializer::readStatistics(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned int recordPass = 0;
    unsigned int id = 0;
    // The pass is not used: the body is the same in every pass.
    readHeader(packet, 1, recordPass, id);
    if (!context.has(RecordContext::PLAYER, id)) {
        ORVEK_THROW("Entity with ID " + orvek::core::toString(id) + " does not exist.");
    }
    // Shared so that copies of the closure refer to one decoded record instead of copying the
    // whole history.
    auto record = std::make_shared<Statistics::Record>(Statistics::read(packet));
    World& target = world;
    steps.emplace_back([&target, id, record] {
        Player* player = target.getPlayerManager().contains(id);
        if (player == nullptr) {
            return;
        }
        Statistics& statistics = player->getStatistics();
        statistics.apply(*record);
        target.sendMessage(WorldMessage::STATISTICS_CHANGED, &statistics);
    });
}

void Serializer::readCity(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned int recordPass = 0;
    unsigned int id = 0;
    readHeader(packet, 2, recordPass, id);
    // A removed city needs no unlinking step: scheduleRemoval is called without a leaving action.
    if (checkEntityRecord(context, RecordContext::CITY, id, recordPass, 0xFFFE)) {
        scheduleRemoval(world, world.getCityManager(), id, WorldMessage::CITY_REMOVED, steps);
        return;
    }
    City::Record record = City::read(packet, recordPass, context);
    World& target = world;
    scheduleUpdate<City>(
        world, world.getCityManager(), id, std::move(record),
        Messages{WorldMessage::CITY_CREATED, WorldMessage::CITY_CHANGED, WorldMessage::CITY_REMOVED},
        [&target] { return std::make_unique<City>(target); }, steps,
        // The owner's yields were refreshed while the new city was not yet
        // among its cities: a client's city shows what it makes from the
        // moment it is announced.
        [&target](City& city) {
            // scheduleUpdate runs this only for a city it has just made, after the city joined the
            // manager and before CITY_CREATED is sent. Changes to an existing city do not pass
            // through here.
            if (!target.isServer() && !target.isLoading() && city.getPlayer() != nullptr) {
                city.getPlayer()->refreshResourceOutput();
            }
        });
}

void Serializer::readUnit(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned int recordPass = 0;
    unsigned int id = 0;
    readHeader(packet, 2, recordPass, id);
    if (checkEntityRecord(context, RecordContext::UNIT, id, recordPass, 0xFFFE)) {
        World& owner = world;
        // The removal is split into three steps that share this cell: the first notes the owner
        // while the unit still exists, the second removes and deletes the unit, and the third
        // reads the cell. The cell is shared because each closure would otherwise hold its own
        // copy. If the unit is already gone, the pointer stays null and the last step does
        // nothing.
        auto leaving = std::make_shared<const Player*>(nullptr);
        steps.emplace_back([&owner, id, leaving] {
            if (const Unit* unit = owner.getUnitManager().contains(id)) {
                *leaving = unit->getPlayer();
            }
        });
        // Whatever the records linked to the unit lets go of it.
        scheduleRemoval(world, world.getUnitManager(), id, WorldMessage::UNIT_REMOVED, steps,
                        [&owner](Unit& unit) { owner.getUnitManager().release(unit); });
        // The controlled player no longer sees what the unit saw.
        steps.emplace_back([&owner, leaving] {
            // The stored pointer is only compared with the controller's address and never
            // followed; the refresh itself goes through the controller.
            if (*leaving != nullptr && owner.hasController() && &owner.getController() == *leaving) {
                owner.getController().setSightedTerritoriesAsRead();
            }
        });
        return;
    }
    Unit::Record record = Unit::read(packet, recordPass, context);
    World& target = world;
    scheduleUpdate<Unit>(
        world, world.getUnitManager(), id, std::move(record),
        Messages{WorldMessage::UNIT_CREATED, WorldMessage::UNIT_CHANGED, WorldMessage::UNIT_REMOVED},
        [&target] { return std::make_unique<Unit>(target); }, steps);
}

void Serializer::readOperation(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    unsigned int recordPass = 0;
    unsigned int id = 0;
    readHeader(packet, 2, recordPass, id);
    // Must be asked before checkEntityRecord, which marks the ID as present for any record that is
    // not a removal. Asked afterwards, it would be true for a brand-new operation too.
    const bool existed = context.has(RecordContext::OPERATION, id);
    if (checkEntityRecord(context, RecordContext::OPERATION, id, recordPass, 0xFFFF)) {
        scheduleRemoval(world, world.getOperationManager(), id, WorldMessage::OPERATION_REMOVED, steps);
        return;
    }
    Operation::Record record = Operation::read(packet, recordPass, context);
    // Everything an operation does needs its type: a record without one
    // neither creates an operation nor changes one that has none.
    if (!record.values) {
        // Three cases meet here for a record without values. An ID unknown to the context is
        // refused. An operation in the world that has no type is refused. One created earlier in
        // this same packet exists for the context but not yet in the world, so current is null and
        // the record is accepted.
        const Operation* current = world.getOperationManager().contains(id);
        if (!existed || (current != nullptr && !current->hasType())) {
            ORVEK_THROW("Operation " + orvek::core::toString(id) + " has no type.");
        }
    }
    World& target = world;
    scheduleUpdate<Operation>(
        world, world.getOperationManager(), id, std::move(record),
        Messages{WorldMessage::OPERATION_CREATED, WorldMessage::OPERATION_CHANGED, WorldMessage::OPERATION_REMOVED},
        [&target] { return std::make_unique<Operation>(target); }, steps);
}

void Serializer::readPollution(orvek::core::Packet& packet, RecordContext& /*context*/, Steps& steps) const {
    unsigned char passByte = 0;
    packet >> passByte;
    if (!packet.isGood()) {
        ORVEK_THROW("The record ends inside its header.");
    }
    Pollution& pollution = world.getPollution();
    // Read in every pass, since the call also moves the packet past whatever body the pass has.
    // Say the world stands at 3 and a packet holds a values record with 5 and then one without a
    // body: the second still yields 3 here, and the values flag keeps that 3 from replacing the 5.
    const double intensity = pollution.read(packet, passByte);
    // A pass without body is announced but changes nothing: the records are
    // read before any applies, so the intensity read for it is the one from
    // before the packet and would undo the values pass of the same stream.
    const bool values = Pass::hasValues(passByte);
    World& target = world;
    steps.emplace_back([&target, &pollution, intensity, values] {
        if (values) {
            pollution.apply(intensity);
        }
        target.sendMessage(WorldMessage::POLLUTION_CHANGED, &pollution);
    });
}

void Serializer::readWorldParameters(orvek::core::Packet& packet, RecordContext& context, Steps& steps) const {
    // Marks where the body begins, the object ID having been consumed already.
    const std::uint32_t start = packet.getDecodePosition();
    // Read into a scratch copy first: the parameters check their own values.
    WorldParameters scratch(world);
    scratch.deserialize(packet, Pass::FULL);
    if (!packet.isGood()) {
        ORVEK_THROW("World parameters record ends early.");
    }
    // Keeps the exact bytes the scratch copy consumed, so that the step can decode them a second
    // time into the real parameters. If the body starts at byte 1 and ends before byte 41, 40
    // bytes are kept.
    const std::string body = packet.getData().substr(start, packet.getDecodePosition() - start);
    // Has to happen while reading, not in the step: territory records behind this one are checked
    // before any step runs.
    context.setDimension(world.getParameters().getDimension(scratch.getSize()));
    World& target = world;
    steps.emplace_back([&target, body] {
        orvek::core::Packet copy(body);
        target.getParameters().deserialize(copy, Pass::FULL);
        target.sendMessage(WorldMessage::PARAMETERS_CHANGED, nullptr);
    });
}

void Serializer::readSaveGameHeader(orvek::core::Packet& packet, RecordContext& context, Steps& steps) {
    SaveGameHeader header;
    header.deserialize(packet, Pass::FULL);
    const tarsune::core::Version read = header.getVersion();
    // The records behind it are read by the rules of that version.
    context.setVersion(read.toString());
    // The member changes only when the packet is applied, so a refused packet leaves the previous
    // version in place. The closure holds this, which is valid because deserialize runs the steps
    // before it returns.
    steps.emplace_back([this, read] { version = read; });
}

bool Serializer::deserializeDiplomacyAction(orvek::core::Packet& packet) const {
    // Built empty and filled from the packet. The action lives on the stack, so receivers of the
    // message below may use it only during the call.
    DiplomacyAction action(world, DiplomacyAction::None, nullptr, nullptr, std::string(), std::string());
    action.deserialize(packet, Pass::REMOVE);
    if (!packet.isGood() || action.getActor() == nullptr || action.getReceiver() == nullptr) {
        ORVEK_WARNING("A diplomatic action names no actor or no receiver.");
        return false;
    }
    double amount = 0.0;
    // An action without an amount is accepted. When there is one it is parsed only to check it;
    // the parsed number is not used, and receivers get the action with its original text.
    if (!action.getAmount().empty() && !DiplomacyAction::parseAmount(action.getAmount(), amount)) {
        ORVEK_WARNING("A diplomatic action names an amount that is not a number of credits; it is dropped.");
        return false;
    }
    // An AI receiver is turned away without a warning, as this is no error: false tells the caller
    // that nothing was announced.
    if (action.getReceiver()->isAIControlled()) {
        return false;
    }
    world.sendMessage(WorldMessage::DIPLOMACY_ACTION_RECEIVED, &action);
    return true;
}

bool Serializer::deserializeResearchComplete(orvek::core::Packet& packet) const {
    std::string name;
    packet >> name;
    // A packet too short for the name and a world without a controlled player both give false
    // without a warning, since there is nobody to credit the technology to.
    if (!packet.isGood() || !world.hasController()) {
        return false;
    }
    Technology* technology = world.getTechnologyManager().contains(name);
    if (technology == nullptr) {
        ORVEK_WARNING("Completed research names the unknown technology \"" + name + "\".");
        return false;
    }
    Player& controller = world.getController();
    controller.addTechnology(*technology);
    // The current research is cleared only if it is the technology that was completed. If the
    // player has moved on to another one, that research continues.
    if (controller.getResearchingTechnology() == technology) {
        controller.setResearchingTechnology(nullptr);
    }
    return true;
}

std::string Serializer::deserializeLanguage(orvek::core::Packet& packet) const {
    std::string key;
    packet >> key;
    if (!packet.isGood()) {
        return std::string();
    }
    // Texts are stored under a common prefix, so the key "Welcome" looks up "Messages/Welcome". An
    // unreadable key and an unknown one both return an empty string, which the caller has to treat
    // as nothing to show.
    const std::string* text = world.getLanguageManager().contains("Messages/" + key);
    if (text == nullptr) {
        return std::string();
    }
    std::vector<std::string> arguments;
    // The packet carries no argument count: what remains after the key is read as strings until
    // the bytes run out. A truncated argument ends the loop and is dropped, while those before it
    // are kept.
    while (packet.getRemaining() > 0) {
        std::string argument;
        packet >> argument;
        if (!packet.isGood()) {
            break;
        }
        arguments.push_back(std::move(argument));
    }
    try {
        orvek::core::Formatter formatter(*text);
        for (const std::string& argument : arguments) {
            // Arguments are fed in packet order, so the sender's order must suit the placeholders
            // of the text.
            formatter % argument;
        }
        return formatter.str();
    } catch (const std::exception& error) {
        // A text whose placeholders the arguments do not fill is shown as it is.
        ORVEK_WARNING("Announcement \"" + key + "\" cannot be formatted: " + error.what());
        return *text;
    }
}

} // namespace tarsune::world
