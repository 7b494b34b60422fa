#pragma once

#include <string>
#include <vector>

#include "engine/Core/EntityManager.h"
#include "game/World/Event.h"

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class Player;
class World;

// The world's list of events, each in the slot of its ID. Events stay for the
// whole game; the list deletes those still in it when it goes.
class EventManager : public orvek::core::EntityManager<Event> {
public:
    // The largest event ID: the world-state record carries it in 16 bits.
    static constexpr unsigned int ID_MAX = 0xFFFF;

    explicit EventManager(World& world);
    ~EventManager() override;

    const std::vector<Event*>& getItems() const { return entities; }

    // Raises one event of the type for the current turn and the receiver (a
    // player ID or -1): the texts and the payload are the event's, it takes
    // the lowest free ID and the world announces it with EVENT_CREATED. The
    // texts and payload must fit the type (EventType::check throws
    // otherwise). When every ID up to ID_MAX is taken the event is dropped
    // with a warning and null is returned.
    Event* raise(unsigned int type, int receiver, const std::vector<std::string>& strings = {},
                 const orvek::core::Packet* data = nullptr);
    // One event for each player of the player set other than the one given,
    // in slot order; natives are skipped when asked.
    void raiseForOthers(unsigned int type, const Player& except, bool natives,
                        const orvek::core::Packet* data = nullptr);
    // One event for the player and one for each player of the player set
    // that has the player among its contacts, in slot order.
    void raiseForContactsOf(unsigned int type, const Player& player, const orvek::core::Packet* data = nullptr);

private:
    World& world;
};

} // namespace tarsune::world
