#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/Messenger.h"

namespace tarsune::world {
class Unit;
}

namespace tarsune::server {

class Session;

// Receives the world's messages and turns what they changed into world-state
// records for the clients (full records, partial records, removals), each
// change once and in the order it happened; flush sends them as RECORDS. It
// also forwards the turn's start and end (PROCESSING_STARTED, PROCESSING_FINISHED)
// behind the records that came before them.
//
// Gathering: a change of an entity notes the entity once, at its first
// change; its full record is written when the records are flushed, so that
// it carries the entity's latest state. An entity that changes again after
// another entity was created since its first change moves behind that
// creation (its record may name the new entity). A removal drops what was
// noted of the entity and is sent where it happened; an entity created and
// removed between two flushes is not sent at all. Partial records (the
// serializer's pass above 9 while the change is announced) are written at
// once, since the pass holds only for that announcement; repeated partial
// records of one entity keep the latest.
//
// Events go only to their receiver's client (or to every client for an
// event of every player): a client's world acts on the discoveries that
// events carry for its controlled player. A player's explored territories
// (its partial record) go only to that player's client.
class RecordBroadcaster : public orvek::core::Messenger {
public:
    explicit RecordBroadcaster(Session& session);
    ~RecordBroadcaster() override;

    void onMessage(const orvek::core::Message& message) override;
    // Sends the records gathered since the last flush to every joined client.
    void flush();
    // Drops what was gathered (a world sent whole makes it moot).
    void clear();

    // The records waiting for the next flush.
    std::size_t getPendingCount() const;
    // The bytes of RECORDS payloads sent so far, summed over the clients,
    // and the number of RECORDS messages.
    unsigned long long getBytesSent() const { return bytesSent; }
    unsigned long long getMessagesSent() const { return messagesSent; }

private:
    enum Kind {
        CITY,
        DIPLOMACY,
        EVENT,
        OPERATION,
        PARAMETERS,
        PLAYER,
        PLAYER_PARTIAL,
        POLLUTION,
        STATISTICS,
        TERRITORY,
        TERRITORY_PARTIAL,
        UNIT,
        UNIT_DESIGNS,
    };

    struct Entry {
        Kind kind;
        unsigned int id;
        // Sequence number of the entry's place in the order.
        unsigned long long sequence;
        bool removed = false;
        // Created since the last flush: the clients do not know it yet.
        bool created = false;
        // Dropped entries stay in the list as holes until the flush.
        bool dropped = false;
        // Partial records: written when they were announced.
        std::string bytes;
        // Events and a player's partial record: the receiving client's
        // player ID, -1 for every client.
        int receiver = -1;
    };

    using Key = std::pair<int, unsigned int>;

    void created(Kind kind, unsigned int id);
    void changed(Kind kind, unsigned int id);
    // The entity's record goes (again) at the end of the order.
    void again(Kind kind, unsigned int id);
    // The removal record is written while the entity is still readable.
    void removed(Kind kind, unsigned int id, const std::string& bytes, int receiver);
    void partial(Kind kind, unsigned int id, std::string bytes);
    Entry& append(Kind kind, unsigned int id);
    // The steps of onMessage: an entity created, changed (a partial pass
    // writes its record at once) or removed (its removal record written
    // now), each false for a message of another kind; then the turn's start
    // and end and the announcements that follow the records.
    bool noteCreated(const orvek::core::Message& message);
    bool noteChanged(const orvek::core::Message& message);
    bool noteRemoved(const orvek::core::Message& message);
    // The units that name the removed unit as their opponent go again.
    void releaseOpponentsOf(const tarsune::world::Unit& unit);
    void sendAnnouncement(const orvek::core::Message& message);
    // The entry's record as it stands now; empty when its entity is gone.
    std::string write(const Entry& entry) const;
    // Queues a command for the client of a player, after the records so far.
    void sendAfterRecords(unsigned int player, unsigned short command, const std::string& payload);

    Session& session;
    std::vector<Entry> entries;
    // The live entry of each entity among entries.
    std::map<Key, std::size_t> live;
    unsigned long long sequence = 0;
    // The sequence number of the latest creation since the last flush.
    unsigned long long lastCreation = 0;
    bool anyCreation = false;
    unsigned long long bytesSent = 0;
    unsigned long long messagesSent = 0;
};

} // namespace tarsune::server
