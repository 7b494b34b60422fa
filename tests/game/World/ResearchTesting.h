/*
 * Writes definition files as XML text, loads a world from them and gives tests two players and a
 * way to read new events. The static helpers build fragments that writeResearchData() nests into
 * whole definitions, and loadResearchWorld() runs the steps in the order they depend on. From then
 * on takeEvents() moves a cursor through the world's event list, so each call reports what was
 * appended since the one before.
 */
#pragma once

// A loaded server world with a small research tree, units, armours and
// advancements that the technologies make available, and players in it.

#include <string>
#include <vector>

#include "engine/Core/Packet.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/World/MapTesting.h"

namespace tarsune::testing {

class ResearchTest : public MapTest {
protected:
    using Player = tarsune::world::Player;
    using Event = tarsune::world::Event;

    // Gives one group with one technology and no min, so the entity it is placed in needs exactly
    // that technology.
    static std::string needs(const std::string& technology) {
        return "<requirements><group><player><technology name=\"" + technology +
               "\"/></player></group></requirements>";
    }

    // The attributes are pasted in as they are, so callers supply complete name="value" pairs with
    // their quotes. The inner text becomes the element's children, such as the result of needs().
    static std::string technologyText(const std::string& attributes, const std::string& inner = "") {
        return "<technology category=\"Physics\" reward=\"Unit\" " + attributes + ">" + inner + "</technology>";
    }

    static std::string effects(const std::string& inner) {
        return "<modifiers><modifier><effects>" + inner + "</effects></modifier></modifiers>";
    }

    // Basics (tier 0, 10) leads to Lenses (tier 1, 50); Fusion (tier 2, 100)
    // and the hidden Secret need nothing. Lenses makes Scout, the armours
    // Plate and Mail and the advancements Sails (held for good, travel on
    // water) and Festival (3 turns, always heal, 3 food) available.
    void writeResearchData() {
        writeGame("Technologies/Basics.xml", technologyText("tier=\"0\" cost=\"10\""));
        writeGame("Technologies/Lenses.xml", technologyText("tier=\"1\" cost=\"50\"", needs("Basics")));
        writeGame("Technologies/Fusion.xml", technologyText("tier=\"2\" cost=\"100\""));
        writeGame("Technologies/Secret.xml", technologyText("tier=\"0\" cost=\"5\" hidden=\"true\""));
        writeGame("Units/Scout.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"1\" "
                                     "sight=\"1\" upkeep=\"1\">" +
                                         needs("Lenses") + "</unit>");
        // Best has the largest bonus, 5, and Hide the smallest, 0.2, and neither requires a
        // technology. Mail and Plate are equal in bonus and requirement and differ by name alone,
        // while Titan's 2 depends on Fusion. Changing a number here changes which armour ranks
        // above which.
        writeGame("Armors/Best.xml", "<armor>" + effects("<basePowerMultiplier add=\"5\"/>") + "</armor>");
        writeGame("Armors/Hide.xml", "<armor>" + effects("<basePowerMultiplier add=\"0.2\"/>") + "</armor>");
        writeGame("Armors/Mail.xml",
                  "<armor>" + effects("<basePowerMultiplier add=\"0.5\"/>") + needs("Lenses") + "</armor>");
        writeGame("Armors/Plate.xml",
                  "<armor>" + effects("<basePowerMultiplier add=\"0.5\"/>") + needs("Lenses") + "</armor>");
        writeGame("Armors/Titan.xml",
                  "<armor>" + effects("<basePowerMultiplier add=\"2\"/>") + needs("Fusion") + "</armor>");
        writeGame("Advancements/Sails.xml",
                  "<advancement>" + effects("<attribute add=\"TravelOnWater\"/>") + needs("Lenses") +
                      "</advancement>");
        // The food is an acquisition modifier, kept apart from the ordinary modifiers that hold
        // AlwaysHeal. Sails has no duration attribute, Festival has 3.
        writeGame("Advancements/Festival.xml",
                  "<advancement duration=\"3\"><acquisitionModifiers><modifier><effects><food add=\"3\"/>"
                  "</effects></modifier></acquisitionModifiers>" +
                      effects("<attribute add=\"AlwaysHeal\"/>") + needs("Lenses") + "</advancement>");
    }

    // The data must be on disk before loadWorlds() reads it. The log is added as a receiver after
    // the territories are generated and before the players are added, so moving that call changes
    // what it records.
    void loadResearchWorld() {
        writeResearchData();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        world->addReceiver(&log);
        player = addPlayer("Ada");
        other = addPlayer("Bo");
    }

    // The new player is handed to the player manager, and the fixture never deletes it. The
    // returned pointer is for use while the world exists.
    Player* addPlayer(const std::string& name, const std::string& faction = "") {
        auto* made = new Player(*world, name, faction);
        world->getPlayerManager().add(made);
        return made;
    }

    tarsune::world::Technology& technology(const std::string& name) {
        return world->getTechnologyManager().get(name);
    }

    // The events raised since the last call, as type and first text, with
    // the receiver for events of another player.
    struct Raised {
        unsigned int type;
        int receiver;
        std::string text;
        std::string data;
        // All four fields must match, so a vector from takeEvents() can be compared with an
        // expected list in one step, order included.
        bool operator==(const Raised& other) const {
            return type == other.type && receiver == other.receiver && text == other.text && data == other.data;
        }
    };
    // Relies on the event list growing at its end. With 3 events seen, 6 in the list and slot 4
    // null, it returns those at 3 and 5 and sets the cursor to 6.
    std::vector<Raised> takeEvents() {
        std::vector<Raised> result;
        const auto& items = world->getEventManager().getItems();
        for (std::size_t i = seenEvents; i < items.size(); ++i) {
            // A null slot is left out of the result but still counts as seen.
            if (items[i] == nullptr) {
                continue;
            }
            const auto& strings = items[i]->getStrings();
            result.push_back({items[i]->getType(), items[i]->getReceiver(), strings.empty() ? "" : strings.front(),
                              items[i]->getData().getData()});
        }
        seenEvents = items.size();
        return result;
    }

    // Both pointers stay null until loadResearchWorld() has run.
    Player* player = nullptr;
    Player* other = nullptr;
    // An index into the event list, starting at 0, so the first call also reports events still
    // listed from the setup.
    std::size_t seenEvents = 0;
};

} // namespace tarsune::testing
