/*
 * Creates events and announces them to the world. The two group methods walk the player slots and
 * call raise once per recipient, so each recipient gets an event with its own ID.
 */
#include "game/World/EventManager.h"

#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "game/World/EventType.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

EventManager::EventManager(World& world) : world(world) {}

EventManager::~EventManager() = default;

Event* EventManager::raise(unsigned int type, int receiver, const std::vector<std::string>& strings,
                           const orvek::core::Packet* data) {
    // Runs before anything is created, so a mismatch throws with the list unchanged. A null
    // payload is checked as an empty one.
    EventType::get(type).check(strings, data != nullptr ? data->getData() : std::string());
    // The list never shrinks during a game, so the first free slot is the end
    // unless a mirror's records left gaps.
    unsigned int slot = 0;
    while (slot < entities.size() && entities[slot] != nullptr) {
        ++slot;
    }
    // With slots 0 to 65535 taken, slot is 65536 and no ID is left.
    if (slot > ID_MAX) {
        ORVEK_WARNING("The event list is full; event " + Event::NAME_MAP.at(type) + " is dropped.");
        return nullptr;
    }
    auto* event = new Event(type, world.getParameters().getTurn(), receiver);
    for (const std::string& text : strings) {
        event->addString(text);
    }
    if (data != nullptr) {
        event->getData() = orvek::core::Packet(data->getData());
    }
    add(event);
    // Sent last, so that receivers of the message see the event complete with its texts and
    // payload and already in the list.
    world.sendMessage(WorldMessage::EVENT_CREATED, event);
    return event;
}

void EventManager::raiseForOthers(unsigned int type, const Player& except, bool natives,
                                  const orvek::core::Packet* data) {
    for (const Player* player : world.getPlayerManager().getItems()) {
        if (player == nullptr || player == &except || (!natives && player->isNative())) {
            continue;
        }
        raise(type, static_cast<int>(player->getID()), {}, data);
    }
}

void EventManager::raiseForContactsOf(unsigned int type, const Player& player, const orvek::core::Packet* data) {
    for (const Player* other : world.getPlayerManager().getItems()) {
        if (other == nullptr) {
            continue;
        }
        // What counts is whether the other player has this one as a contact, not the reverse. The
        // const_cast only matches the set's key type; count changes nothing.
        if (other == &player || other->getContacts().count(const_cast<Player*>(&player)) != 0) {
            raise(type, static_cast<int>(other->getID()), {}, data);
        }
    }
}

} // namespace tarsune::world
