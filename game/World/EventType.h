#pragma once

#include <string>
#include <vector>

namespace tarsune::world {

// What an event of one type carries and whom it is raised for: the number of
// its display texts and the fields of its payload, in the order the raiser
// appends them. Records read from a peer or a saved game are checked against
// it, and so are the events the world raises.
class EventType {
public:
    // Whom the turn engine raises an event of the type for.
    enum class Receiver {
        // The one player concerned (the owner, the researcher, the winner...).
        PLAYER,
        // Every player that has either party of a diplomatic action among
        // its contacts, each its own event.
        DIPLOMATIC_PAIR,
        // The researcher and every player with the researcher among its
        // contacts, each its own event.
        RESEARCHER_AND_CONTACTS,
        // One event with the receiver -1.
        EVERY_PLAYER,
        // At most once per player and type in a game, without texts or payload.
        ONCE,
        // Each other player of the player set, natives included.
        OTHER_PLAYERS,
        // Each other player of the player set that is not native.
        OTHER_NON_NATIVE_PLAYERS,
        // Nobody: the type is never raised.
        NONE
    };

    // One payload field; IDs are unsigned little-endian numbers.
    enum class Field {
        PLAYER_ID,    // 1 byte, a player slot
        CITY_ID,      // 2 bytes
        UNIT_ID,      // 2 bytes
        OPERATION_ID, // 2 bytes
        TERRITORY_ID, // 4 bytes
        REWARD        // a reward record, up to the end of the payload
    };

    // The description of a type code; throws for a code without one.
    static const EventType& get(unsigned int code);
    // The descriptions of every code, in code order.
    static const std::vector<EventType>& getAll();
    // The width of a fixed field in bytes (0 for a reward record).
    static unsigned int getWidth(Field field);

    unsigned int getCode() const { return code; }
    const std::string& getName() const;
    Receiver getReceiver() const { return receiver; }
    unsigned int getStringCount() const { return stringCount; }
    // The fewest texts a record of the type may carry: records written
    // before the type named its subject have none.
    unsigned int getStringCountMin() const { return stringCountMin; }
    const std::vector<Field>& getPayload() const { return payload; }
    // False for the types that no operation raises.
    bool isRaised() const { return receiver != Receiver::NONE; }

    // Throws orvek::core::Exception, naming the type, when the texts or the
    // payload bytes do not fit the type: a text count outside its bounds, another payload
    // length, a player ID outside the player table or a malformed reward.
    void check(const std::vector<std::string>& strings, const std::string& data) const;

    EventType(unsigned int code, Receiver receiver, unsigned int stringCount, std::vector<Field> payload,
              unsigned int stringCountMin);

private:
    unsigned int code;
    std::vector<Field> payload;
    Receiver receiver;
    unsigned int stringCount;
    unsigned int stringCountMin;
};

} // namespace tarsune::world
