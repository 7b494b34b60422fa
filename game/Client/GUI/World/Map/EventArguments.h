#pragma once

#include <cstddef>
#include <string>

#include "engine/Core/Packet.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"

namespace orvek::core {
class LanguageManager;
}

namespace tarsune::world {
class Event;
class Faction;
class Player;
class World;
} // namespace tarsune::world

namespace tarsune::client::gui::world::map {

// What an events-list line is made of: the event's texts by position, the
// players its data packet names in turn, the player's language and the
// world's content tables. What it cannot read throws Unreadable: the event
// then gets no line.
class EventArguments {
public:
    // Why an event gets no line.
    struct Unreadable {
        std::string reason;
    };

    // currentTurn: for the map's list of this turn's events.
    EventArguments(tarsune::world::World& world, const tarsune::world::Event& event, bool currentTurn);

    tarsune::world::World& getWorld() const { return world; }
    bool isCurrentTurn() const { return currentTurn; }
    unsigned int getType() const;
    // The event's type name.
    const std::string& getName() const;
    // The language key of the event's type: the events directory and the name.
    const std::string& getKey() const { return key; }

    // The event's text at position k.
    const std::string& text(std::size_t k) const;
    // How many texts the event carries.
    std::size_t textCount() const;
    // Whether the text at position k reads true.
    bool flag(std::size_t k) const;
    // The language's text of the key.
    std::string language(const std::string& key) const;
    // The language's text of the key as a pattern for the arguments; the
    // names and figures an event carries are the players' and the server's,
    // shown as written.
    orvek::video::TextFormat format(const std::string& key) const;
    // The same for the event type's own key.
    orvek::video::TextFormat format() const { return format(key); }
    // A unit's name at position k: the language key of one of the world's
    // unit types (a unit that goes by its type's name) is that type's name in
    // the language read now; any other name (the player's) is shown as
    // written.
    orvek::video::Text unitName(std::size_t k) const;
    // A unit's title at position k, as the world writes it: its type's icon
    // tag, a space and the unit's name. The icon tag of one of the world's
    // own unit types stays a picture and the name reads as unitName does;
    // anything else is shown as written.
    orvek::video::Text unitTitle(std::size_t k) const;
    // "Near" the place named by the text at position k; empty without a place.
    orvek::video::Text near(std::size_t k) const;

    // The player of the next byte of the data packet.
    tarsune::world::Player& player();
    static const tarsune::world::Faction& faction(const tarsune::world::Player& player);
    // The faction's icon and display name.
    static orvek::video::Text factionLabel(const tarsune::world::Player& player);
    // The faction's icon and its leader's title and surname.
    static orvek::video::Text leaderLabel(const tarsune::world::Player& player);

private:
    // The name as unitName shows it.
    orvek::video::Text nameOf(const std::string& name) const;

    tarsune::world::World& world;
    const orvek::core::LanguageManager& languageManager;
    const tarsune::world::Event& event;
    orvek::core::Packet data;
    std::string key;
    bool currentTurn;
};

} // namespace tarsune::client::gui::world::map
