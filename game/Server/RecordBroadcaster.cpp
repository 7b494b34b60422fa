/*
 * Gathers the world's changes in an ordered list and sends them to the joined clients as one
 * RECORDS payload each. onMessage passes a message to the three note methods in turn, which add to
 * entries through created, changed, again, removed and partial, and live maps an entity to the
 * index of its current entry. Entries are marked as dropped rather than erased, because erasing
 * would shift the indices held in live. flush turns the remaining entries into bytes with write,
 * picks those meant for each client and then calls clear. Announcements that depend on the records
 * flush first, so that a client reads the state before the news about it.
 */
#include "game/Server/RecordBroadcaster.h"

#include <utility>

#include "engine/Core/Message.h"
#include "engine/Core/Packet.h"
#include "game/Core/Command.h"
#include "game/Server/Client.h"
#include "game/Server/Session.h"
#include "game/World/City.h"
#include "game/World/CityManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/DiplomacyAction.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Pollution.h"
#include "game/World/Serializer.h"
#include "game/World/Statistics.h"
#include "game/World/Technology.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::server {

using tarsune::core::Command;
using tarsune::world::Serializer;
using tarsune::world::WorldMessage;

namespace {

// The cast is unchecked: T has to be the type that the world attaches to this message type, so
// each case names its own.
template <typename T>
T& dataOf(const orvek::core::Message& message) {
    return *static_cast<T*>(message.getData());
}

} // namespace

RecordBroadcaster::RecordBroadcaster(Session& session) : session(session) {}

RecordBroadcaster::~RecordBroadcaster() = default;

void RecordBroadcaster::onMessage(const orvek::core::Message& message) {
    // The session is asked for its world on every message, so messages of a world it no longer
    // holds are ignored.
    if (message.getSender() != &session.getWorld()) {
        return;
    }
    // The world's creation and destruction are none of these: a whole world
    // follows.
    if (!noteCreated(message) && !noteChanged(message) && !noteRemoved(message)) {
        sendAnnouncement(message);
    }
}

bool RecordBroadcaster::noteCreated(const orvek::core::Message& message) {
    switch (message.getType()) {
    case WorldMessage::CITY_CREATED:
        created(CITY, dataOf<tarsune::world::City>(message).getID());
        return true;
    case WorldMessage::OPERATION_CREATED:
        created(OPERATION, dataOf<tarsune::world::Operation>(message).getID());
        return true;
    case WorldMessage::UNIT_CREATED:
        created(UNIT, dataOf<tarsune::world::Unit>(message).getID());
        return true;
    case WorldMessage::EVENT_CREATED: {
        auto& event = dataOf<tarsune::world::Event>(message);
        created(EVENT, event.getID());
        // created has just appended this event's entry, so it is the last one. The receiver has to
        // be set before anything else is appended.
        entries.back().receiver = event.getReceiver();
        return true;
    }
    case WorldMessage::PLAYER_CREATED:
        created(PLAYER, dataOf<tarsune::world::Player>(message).getID());
        return true;
    case WorldMessage::TERRITORY_CREATED:
        created(TERRITORY, dataOf<tarsune::world::Territory>(message).getID());
        return true;
    default:
        return false;
    }
}

bool RecordBroadcaster::noteChanged(const orvek::core::Message& message) {
    const Serializer& serializer = session.getWorld().getSerializer();
    // Only players and territories have a partial form; the other kinds are noted as full changes
    // whatever the pass is.
    const bool partialPass = serializer.getPass() > 9;
    switch (message.getType()) {
    case WorldMessage::CITY_CHANGED:
        changed(CITY, dataOf<tarsune::world::City>(message).getID());
        return true;
    case WorldMessage::OPERATION_CHANGED:
        changed(OPERATION, dataOf<tarsune::world::Operation>(message).getID());
        return true;
    case WorldMessage::UNIT_CHANGED:
        changed(UNIT, dataOf<tarsune::world::Unit>(message).getID());
        return true;
    case WorldMessage::PLAYER_CHANGED: {
        auto& player = dataOf<tarsune::world::Player>(message);
        if (partialPass) {
            orvek::core::Packet record;
            serializer.serializePlayer(player, record, Serializer::Pass::FULL);
            // The partial kind has a key of its own, so a full record of the same player noted in
            // the same flush keeps its separate entry and neither replaces the other.
            partial(PLAYER_PARTIAL, player.getID(), record.getData());
        } else {
            changed(PLAYER, player.getID());
        }
        return true;
    }
    case WorldMessage::TERRITORY_CHANGED: {
        auto& territory = dataOf<tarsune::world::Territory>(message);
        if (partialPass) {
            orvek::core::Packet record;
            serializer.serializeTerritory(territory, record, Serializer::Pass::FULL);
            partial(TERRITORY_PARTIAL, territory.getID(), record.getData());
        } else {
            changed(TERRITORY, territory.getID());
        }
        return true;
    }
    case WorldMessage::DIPLOMACY_CHANGED:
        // Diplomacy, statistics and unit designs belong to a player and are keyed by that player's
        // ID, by which write finds them again.
        changed(DIPLOMACY, dataOf<tarsune::world::Diplomacy>(message).getPlayer().getID());
        return true;
    case WorldMessage::STATISTICS_CHANGED:
        changed(STATISTICS, dataOf<tarsune::world::Statistics>(message).getPlayer().getID());
        return true;
    case WorldMessage::UNIT_DESIGNS_CHANGED:
        changed(UNIT_DESIGNS, dataOf<tarsune::world::UnitDesignManager>(message).getPlayer()->getID());
        return true;
    case WorldMessage::POLLUTION_CHANGED:
        // The world has one pollution and one set of parameters, so the fixed ID 0 folds repeated
        // changes into a single entry.
        changed(POLLUTION, 0);
        return true;
    case WorldMessage::PARAMETERS_CHANGED:
        changed(PARAMETERS, 0);
        return true;
    default:
        return false;
    }
}

// Removal records are serialized here, since write could no longer find the entity at the flush.
// The bytes are handed over even for an entity the clients never saw; removed decides whether they
// are needed.
bool RecordBroadcaster::noteRemoved(const orvek::core::Message& message) {
    const Serializer& serializer = session.getWorld().getSerializer();
    switch (message.getType()) {
    case WorldMessage::CITY_REMOVED: {
        auto& city = dataOf<tarsune::world::City>(message);
        orvek::core::Packet record;
        serializer.serializeCity(city, record, Serializer::Pass::REMOVE);
        removed(CITY, city.getID(), record.getData(), -1);
        return true;
    }
    case WorldMessage::OPERATION_REMOVED: {
        auto& operation = dataOf<tarsune::world::Operation>(message);
        orvek::core::Packet record;
        serializer.serializeOperation(operation, record, Serializer::Pass::REMOVE);
        removed(OPERATION, operation.getID(), record.getData(), -1);
        return true;
    }
    case WorldMessage::UNIT_REMOVED: {
        auto& unit = dataOf<tarsune::world::Unit>(message);
        orvek::core::Packet record;
        serializer.serializeUnit(unit, record, Serializer::Pass::REMOVE);
        removed(UNIT, unit.getID(), record.getData(), -1);
        // This has to follow the call of removed, so that the opponents' repeated records stand
        // behind the removal in the list.
        releaseOpponentsOf(unit);
        return true;
    }
    case WorldMessage::EVENT_REMOVED: {
        auto& event = dataOf<tarsune::world::Event>(message);
        orvek::core::Packet record;
        serializer.serializeEvent(event, record, Serializer::Pass::REMOVE);
        // The removal goes to the same receiver as the event itself, so other clients are not told
        // to remove an event they were never sent.
        removed(EVENT, event.getID(), record.getData(), event.getReceiver());
        return true;
    }
    case WorldMessage::PLAYER_REMOVED: {
        auto& player = dataOf<tarsune::world::Player>(message);
        orvek::core::Packet record;
        serializer.serializePlayer(player, record, Serializer::Pass::REMOVE);
        removed(PLAYER, player.getID(), record.getData(), -1);
        return true;
    }
    default:
        return false;
    }
}

void RecordBroadcaster::releaseOpponentsOf(const tarsune::world::Unit& unit) {
    // A unit that fought it still names it as its opponent until its next
    // turn; a client deletes the unit with the removal record, so such a
    // unit's record goes again behind the removal and lets go of it.
    for (tarsune::world::Unit* other : session.getWorld().getUnitManager().getItems()) {
        if (other != nullptr && other != &unit && other->getOpponent() == &unit) {
            again(UNIT, other->getID());
        }
    }
}

void RecordBroadcaster::sendAnnouncement(const orvek::core::Message& message) {
    switch (message.getType()) {
    case WorldMessage::PROCESSING_STARTED:
        // Changes noted before the turn started are sent ahead of the announcement; without this
        // flush they would arrive as if they belonged to the turn.
        flush();
        session.sendToAll(Command::PROCESSING_STARTED, orvek::core::Packet());
        break;
    case WorldMessage::PROCESSING_FINISHED:
        flush();
        session.sendToAll(Command::PROCESSING_FINISHED, orvek::core::Packet());
        break;
    case WorldMessage::RESEARCH_COMPLETED: {
        // This message carries a pair of pointers instead of an entity: the player and the
        // technology it completed.
        const auto& completed = dataOf<std::pair<tarsune::world::Player*, tarsune::world::Technology*>>(message);
        orvek::core::Packet payload;
        payload << completed.second->getName();
        sendAfterRecords(completed.first->getID(), Command::RESEARCH_COMPLETE, payload.getData());
        break;
    }
    case WorldMessage::DIPLOMACY_ACTION_RECEIVED: {
        auto& action = dataOf<tarsune::world::DiplomacyAction>(message);
        if (action.getReceiver() != nullptr) {
            orvek::core::Packet payload;
            action.serialize(payload, tarsune::world::Serializer::Pass::REMOVE);
            sendAfterRecords(action.getReceiver()->getID(), Command::DIPLOMACY_ACTION, payload.getData());
        }
        break;
    }
    default:
        break;
    }
}

// The returned reference is good only until the next append, which may move the vector's storage.
// Sequence numbers start at 1 and run on across flushes, so a higher number always means a later
// place.
RecordBroadcaster::Entry& RecordBroadcaster::append(Kind kind, unsigned int id) {
    Entry entry;
    entry.kind = kind;
    entry.id = id;
    entry.sequence = ++sequence;
    entries.push_back(std::move(entry));
    return entries.back();
}

void RecordBroadcaster::created(Kind kind, unsigned int id) {
    const Key key(kind, id);
    // An entry already noted under this ID gives way, and the creation takes its place at the end
    // of the order.
    if (const auto found = live.find(key); found != live.end()) {
        entries[found->second].dropped = true;
    }
    Entry& entry = append(kind, id);
    entry.created = true;
    live[key] = entries.size() - 1;
    lastCreation = entry.sequence;
    anyCreation = true;
}

void RecordBroadcaster::changed(Kind kind, unsigned int id) {
    const Key key(kind, id);
    const auto found = live.find(key);
    if (found != live.end()) {
        Entry& entry = entries[found->second];
        // An example: unit 5 changes (sequence 1), city 2 is created (2), and unit 5 changes
        // again. As 2 is not below 1, the first entry is dropped and a new one gets sequence 3. A
        // further change finds 2 below 3 and returns. A created entry stays where it is, as its
        // record is written at the flush with the latest state.
        if (entry.created || !anyCreation || lastCreation < entry.sequence) {
            return;
        }
        // An entity created since the first change may be named by this
        // record: send it behind the creation.
        entry.dropped = true;
    }
    append(kind, id);
    live[key] = entries.size() - 1;
}

void RecordBroadcaster::again(Kind kind, unsigned int id) {
    const Key key(kind, id);
    // A creation entry is kept and the entity is sent twice, because records in between may name
    // it and need it to exist by then. An ordinary change is simply moved to the end.
    if (const auto found = live.find(key); found != live.end() && !entries[found->second].created) {
        entries[found->second].dropped = true;
    }
    append(kind, id);
    live[key] = entries.size() - 1;
}

// The entity's pending entries are withdrawn first, and only then is it decided whether the
// clients need a removal at all.
void RecordBroadcaster::removed(Kind kind, unsigned int id, const std::string& bytes, int receiver) {
    const Key key(kind, id);
    bool wasCreated = false;
    if (const auto found = live.find(key); found != live.end()) {
        Entry& entry = entries[found->second];
        wasCreated = entry.created;
        entry.dropped = true;
        live.erase(found);
    }
    for (const Kind partialKind : {PLAYER_PARTIAL, TERRITORY_PARTIAL}) {
        // Skips a partial kind that does not belong to the removed kind: a player matches only
        // PLAYER_PARTIAL, a territory only TERRITORY_PARTIAL, and a city neither.
        if ((partialKind == PLAYER_PARTIAL) != (kind == PLAYER) ||
            (partialKind == TERRITORY_PARTIAL) != (kind == TERRITORY)) {
            continue;
        }
        if (const auto found = live.find(Key(partialKind, id)); found != live.end()) {
            entries[found->second].dropped = true;
            live.erase(found);
        }
    }
    if (wasCreated) {
        // The clients never learnt of it.
        return;
    }
    // The removal is not entered in live. If the ID is used again before the flush, created finds
    // nothing to drop, and the clients get the removal followed by the new entity.
    Entry& entry = append(kind, id);
    entry.removed = true;
    entry.bytes = bytes;
    entry.receiver = receiver;
}

void RecordBroadcaster::partial(Kind kind, unsigned int id, std::string bytes) {
    const Key key(kind, id);
    if (const auto found = live.find(key); found != live.end()) {
        // The newer bytes take over the older entry's place in the order instead of moving to the
        // end.
        entries[found->second].bytes = std::move(bytes);
        return;
    }
    Entry& entry = append(kind, id);
    entry.bytes = std::move(bytes);
    if (kind == PLAYER_PARTIAL) {
        entry.receiver = static_cast<int>(id);
    }
    live[key] = entries.size() - 1;
}

// Removals and partial records return their stored bytes. Every other record is serialized from
// the world by ID at this moment, so an entity that has gone yields an empty string, which flush
// skips.
std::string RecordBroadcaster::write(const Entry& entry) const {
    if (entry.removed || entry.kind == PLAYER_PARTIAL || entry.kind == TERRITORY_PARTIAL) {
        return entry.bytes;
    }
    tarsune::world::World& world = session.getWorld();
    const Serializer& serializer = world.getSerializer();
    orvek::core::Packet record;
    const unsigned int pass = Serializer::Pass::FULL;
    switch (entry.kind) {
    case CITY:
        if (auto* city = world.getCityManager().contains(entry.id)) {
            serializer.serializeCity(*city, record, pass);
        }
        break;
    case OPERATION:
        if (auto* operation = world.getOperationManager().contains(entry.id)) {
            serializer.serializeOperation(*operation, record, pass);
        }
        break;
    case UNIT:
        if (auto* unit = world.getUnitManager().contains(entry.id)) {
            serializer.serializeUnit(*unit, record, pass);
        }
        break;
    case EVENT:
        if (auto* event = world.getEventManager().contains(entry.id)) {
            serializer.serializeEvent(*event, record, pass);
        }
        break;
    case TERRITORY:
        if (auto* territory = world.getTerritoryManager().contains(entry.id)) {
            serializer.serializeTerritory(*territory, record, pass);
        }
        break;
    case PLAYER:
        if (auto* player = world.getPlayerManager().contains(entry.id)) {
            serializer.serializePlayer(*player, record, pass);
        }
        break;
    case DIPLOMACY:
        if (auto* player = world.getPlayerManager().contains(entry.id)) {
            serializer.serializeDiplomacy(player->getDiplomacy(), record, pass);
            // The record carries each log turn's low byte; the whole turns follow.
            if (tarsune::world::Serializer::Pass::hasValues(pass)) {
                serializer.serializeLogTurns(player->getDiplomacy(), record);
            }
        }
        break;
    case STATISTICS:
        if (auto* player = world.getPlayerManager().contains(entry.id)) {
            serializer.serializeStatistics(player->getStatistics(), record, pass);
        }
        break;
    case UNIT_DESIGNS:
        if (auto* player = world.getPlayerManager().contains(entry.id)) {
            serializer.serializeUnitDesignManager(player->getUnitDesignManager(), record, pass);
        }
        break;
    case POLLUTION:
        serializer.serializePollution(world.getPollution(), record, pass);
        break;
    case PARAMETERS:
        serializer.serializeWorldParameters(record);
        break;
    case PLAYER_PARTIAL:
    case TERRITORY_PARTIAL:
        break;
    }
    return record.getData();
}

// Counts what has been noted, not what will be sent: an entry whose entity is gone still counts
// here, and a repeated unit record counts once.
std::size_t RecordBroadcaster::getPendingCount() const {
    std::size_t count = 0;
    for (const Entry& entry : entries) {
        count += entry.dropped ? 0 : 1;
    }
    return count;
}

void RecordBroadcaster::flush() {
    if (entries.empty()) {
        return;
    }
    // The pointers refer into entries, which must not change before the sending is done. kept and
    // records stay parallel, with records[i] holding the bytes of kept[i].
    std::vector<const Entry*> kept;
    std::vector<std::string> records;
    for (const Entry& entry : entries) {
        if (entry.dropped) {
            continue;
        }
        std::string bytes = write(entry);
        if (bytes.empty()) {
            continue;
        }
        kept.push_back(&entry);
        records.push_back(std::move(bytes));
    }
    // A unit's record names other units (its opponent, transport and
    // freight), which the client looks up when it reads the record; a unit
    // created later in this flush is not there yet, so the naming record is
    // repeated behind the creations.
    std::map<unsigned int, std::size_t> createdUnits;
    // Remembers each created unit's position, so that the pass below can tell whether a named unit
    // comes before or after the record that names it.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i]->kind == UNIT && kept[i]->created) {
            createdUnits[kept[i]->id] = i;
        }
    }
    if (!createdUnits.empty()) {
        // The count is taken before the loop because repeats are appended to the same list and
        // must not be examined again.
        const std::size_t count = kept.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (kept[i]->kind != UNIT || kept[i]->removed) {
                continue;
            }
            const tarsune::world::Unit* unit = session.getWorld().getUnitManager().contains(kept[i]->id);
            if (unit == nullptr) {
                continue;
            }
            bool later = false;
            for (const tarsune::world::Unit* named : {unit->getOpponent(), unit->getTransport(), unit->getFreight()}) {
                if (named == nullptr) {
                    continue;
                }
                const auto found = createdUnits.find(named->getID());
                // If unit 5 at index 0 names unit 9 created at index 1, then 1 > 0 and unit 5 is
                // repeated at index 2. When unit 9 names unit 5 in turn, it needs no repeat, since
                // unit 5 has been read by then.
                later = later || (found != createdUnits.end() && found->second > i);
            }
            if (later) {
                kept.push_back(kept[i]);
                records.push_back(records[i]);
            }
        }
    }
    for (Client* client : session.getJoinedClients()) {
        orvek::core::Packet payload;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const Entry& entry = *kept[i];
            // A receiver of -1 means every client. A client without a player has -1 itself and so
            // gets none of the records addressed to a single player.
            if (entry.receiver >= 0 && entry.receiver != client->player) {
                continue;
            }
            payload.getData() += records[i];
        }
        // A client for which no record is meant gets no message, and the counters stay as they
        // are.
        if (payload.getData().empty()) {
            continue;
        }
        // Counted once for each client: 100 bytes sent to three clients add 300 here and 3 to the
        // messages.
        bytesSent += payload.getData().size();
        ++messagesSent;
        session.send(*client, Command::RECORDS, payload);
    }
    // Comes last, since kept points into entries. The records are also given up when no client has
    // joined.
    clear();
}

// entries and live have to be emptied together, as live holds indices into entries. The running
// sequence and the sent totals are kept.
void RecordBroadcaster::clear() {
    entries.clear();
    live.clear();
    anyCreation = false;
    lastCreation = 0;
}

void RecordBroadcaster::sendAfterRecords(unsigned int player, unsigned short command, const std::string& payload) {
    // Checked before the flush: when nobody plays this player the announcement is discarded, and
    // the records stay gathered for a later flush.
    if (session.getClientOfPlayer(player) == nullptr) {
        return;
    }
    flush();
    session.sendToPlayer(player, command, orvek::core::Packet(payload));
}

} // namespace tarsune::server
