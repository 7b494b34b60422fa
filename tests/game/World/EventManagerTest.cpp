/*
 * Checks how events get into a world's event list, who receives them and how they leave it. Most
 * tests work on the client world: they raise events directly, through a player or for a group of
 * players, and compare the announcements an EventLog collected with the expected receivers.
 * Raising checks the texts and payload against the event's type, takes the lowest free ID and
 * stamps the current turn. Announcements arrive in the order of raising, so the expected lists
 * depend on the order of the calls.
 */
#include "game/World/EventManager.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/Event.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Event;
using tarsune::world::EventManager;
using tarsune::world::Player;
using tarsune::world::WorldMessage;

// Records each announced event as "type>receiver".
class EventLog : public orvek::core::Messenger {
public:
    // The message data is cast to an event only after the message type has matched. Name and
    // receiver are copied into text, so the log stays valid when the event is deleted later.
    void onMessage(const orvek::core::Message& message) override {
        if (message == WorldMessage::EVENT_CREATED) {
            const auto* event = static_cast<const Event*>(message.getData());
            seen.push_back(event->getName() + ">" + std::to_string(event->getReceiver()));
        }
    }
    std::vector<std::string> seen;
};

// A client world with four players in the slots 0, 1, 3 and 4 (2 empty);
// the player in slot 4 is native. Ada (0) and Cy (3) know each other, Bo (1)
// knows Ada.
class EventManagerTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Factions/Natives.xml", "<faction color=\"Green\" native=\"true\"/>");
        loadWorlds("8 6");
        auto& players = mirror->getPlayerManager();
        for (const auto& [slot, name, faction] :
             std::vector<std::tuple<unsigned int, std::string, std::string>>{
                 {0, "Ada", "Pilgrims"}, {1, "Bo", "Pilgrims"}, {3, "Cy", "Pilgrims"}, {4, "Natives", "Natives"}}) {
            auto* player = new Player(*mirror, name, faction);
            // The ID is set before the player is added, because the slots are chosen here and
            // leave a gap at 2.
            player->setID(slot);
            players.add(player);
        }
        // Contacts are one-sided: Bo knows Ada, but Ada's own list names only Cy. The group test
        // below relies on this difference.
        player(0).setContactsByID({3});
        player(1).setContactsByID({0});
        player(3).setContactsByID({0});
        mirror->getParameters().setTurn(5);
        // Attached last, so the log starts empty for the test.
        mirror->addReceiver(&events);
    }

    Player& player(unsigned int id) { return mirror->getPlayerManager().get(id); }
    EventManager& list() { return mirror->getEventManager(); }

    EventLog events;
};

TEST_F(EventManagerTest, RaisedEventsTakeTheLowestFreeIDsAndAreAnnounced) {
    Packet payload;
    // The payload that goes with CityGrown has six bytes: a two-byte value followed by a four-byte
    // one.
    payload.encode(7u, 2);
    payload.encode(40u, 4);
    Event* grown = list().raise(Event::CityGrown, 0, {"Haven"}, &payload);
    Event* welcome = list().raise(Event::FlavorWelcome, Event::EVERY_PLAYER);
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(grown->getID(), 0u);
    EXPECT_EQ(welcome->getID(), 1u);
    EXPECT_EQ(&list().get(0), grown);
    EXPECT_EQ(grown->getTurn(), 5u);
    EXPECT_EQ(grown->getStrings(), (std::vector<std::string>{"Haven"}));
    EXPECT_EQ(grown->getData().getData(), payload.getData());
    EXPECT_EQ(welcome->getReceiver(), -1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"CityGrown>0", "FlavorWelcome>-1"}));
    // A gap a mirror's records left is filled first.
    list().remove(0, true);
    // Welcome still holds ID 1, so the freed 0 is taken rather than 2.
    EXPECT_EQ(list().raise(Event::FlavorWelcome, -1)->getID(), 0u);
}

TEST_F(EventManagerTest, EventsThatDoNotFitTheirTypeAreNotRaised) {
    Packet shortPayload;
    shortPayload.encode(7u, 2);
    struct Case {
        std::string label;
        unsigned int type;
        std::vector<std::string> strings;
        const Packet* data;
    };
    // The short payload has two of the six bytes CityGrown needs. FlavorCityBuilt takes no texts,
    // so a single one is already too many.
    const std::vector<Case> cases{
        {"unknown type", 90, {}, nullptr},
        {"missing text", Event::CityGrown, {}, nullptr},
        {"payload too short", Event::CityGrown, {"Haven"}, &shortPayload},
        {"texts where none belong", Event::FlavorCityBuilt, {"x"}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(list().raise(c.type, 0, c.strings, c.data), orvek::core::Exception) << c.label;
    }
    // A refused event leaves no trace: it is neither stored nor announced.
    EXPECT_TRUE(list().getItems().empty());
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(EventManagerTest, AFullListDropsTheEventWithAWarning) {
    // ID_MAX is itself a valid ID, so the loop includes it and the full list holds ID_MAX + 1
    // events. They go in through add(), which does not announce them, so the log is still empty
    // below.
    for (unsigned int i = 0; i <= EventManager::ID_MAX; ++i) {
        auto* event = new Event();
        event->setID(i);
        list().add(event);
    }
    ASSERT_EQ(list().getItems().size(), EventManager::ID_MAX + 1);
    // A full list is reported by a null result and not by an exception, so callers of raise() have
    // to expect null.
    EXPECT_EQ(list().raise(Event::FlavorWelcome, -1), nullptr);
    EXPECT_EQ(list().getItems().size(), EventManager::ID_MAX + 1);
    EXPECT_TRUE(events.seen.empty());
    bool warned = false;
    for (const std::string& line : logLines()) {
        warned = warned || line.find("event list is full") != std::string::npos;
    }
    EXPECT_TRUE(warned);
    // A once-per-player event that could not be raised is not marked as sent.
    player(0).addEvent(Event::FlavorCityBuilt);
    EXPECT_EQ(player(0).getSentEvents().count(Event::FlavorCityBuilt), 0u);
}

TEST_F(EventManagerTest, OncePerPlayerEventsAreRaisedOnlyOnce) {
    player(0).addEvent(Event::FlavorCityBuilt);
    mirror->getParameters().setTurn(9);
    player(0).addEvent(Event::FlavorCityBuilt);
    player(1).addEvent(Event::FlavorCityBuilt);
    // Of the three calls, Ada's second is dropped. The event with ID 1 is therefore Bo's, raised
    // on turn 9, while Ada's keeps turn 5.
    ASSERT_EQ(list().getItems().size(), 2u);
    EXPECT_EQ(list().get(0).getTurn(), 5u);
    EXPECT_EQ(list().get(1).getTurn(), 9u);
    EXPECT_TRUE(list().get(0).getStrings().empty());
    EXPECT_TRUE(list().get(0).getData().getData().empty());
    EXPECT_EQ(player(0).getSentEvents(), (std::set<unsigned int>{Event::FlavorCityBuilt}));

    // The player set: every player once, empty slots skipped, those that had
    // it already skipped.
    player(3).addEvent(Event::FlavorAlienGenocideComplete);
    // Drops the announcements so far, so the list below shows the two group calls alone. Together
    // they raise three events: slot 3 had the type before, and the second call finds nobody left.
    events.seen.clear();
    mirror->getPlayerManager().addEvent(Event::FlavorAlienGenocideComplete);
    mirror->getPlayerManager().addEvent(Event::FlavorAlienGenocideComplete);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"FlavorAlienGenocideComplete>0",
                                                     "FlavorAlienGenocideComplete>1",
                                                     "FlavorAlienGenocideComplete>4"}));
}

TEST_F(EventManagerTest, ReceiversOfTheGroupRows) {
    Packet builder;
    builder.encode(0u, 1);
    // The flag decides whether native players are included. With true, the others of player 0 are
    // 1, 3 and the native 4; with false, those of player 3 are just 0 and 1.
    list().raiseForOthers(Event::NewsBlackHoleGeneratorBuilt, player(0), true, &builder);
    list().raiseForOthers(Event::FlavorMilitaryDefeat, player(3), false);
    // The researcher first in slot order with those that know it.
    Packet researcher;
    researcher.encode(0u, 1);
    // What counts is who knows the researcher, not whom the researcher knows. Bo in slot 1
    // receives the event although Ada has no contact with him. Nobody knows player 4, so its event
    // goes to itself alone.
    list().raiseForContactsOf(Event::Era1Entered, player(0), &researcher);
    Packet lonely;
    lonely.encode(4u, 1);
    list().raiseForContactsOf(Event::Era2Entered, player(4), &lonely);
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"NewsBlackHoleGeneratorBuilt>1", "NewsBlackHoleGeneratorBuilt>3",
                                        "NewsBlackHoleGeneratorBuilt>4", "FlavorMilitaryDefeat>0",
                                        "FlavorMilitaryDefeat>1", "Era1Entered>0", "Era1Entered>1",
                                        "Era1Entered>3", "Era2Entered>4"}));
    // Each receiver has an event of its own, and each of them carries the full payload.
    for (const Event* event : list().getItems()) {
        if (event->getType() == Event::Era1Entered) {
            EXPECT_EQ(event->getData().getData(), researcher.getData());
        }
    }
}

TEST_F(EventManagerTest, DestroyingTheWorldAnnouncesEachEventBeforeDeletingIt) {
    list().raise(Event::FlavorWelcome, -1);
    list().raise(Event::ResearchComplete, 1, {"Optics"});
    struct Remover : orvek::core::Messenger {
        tarsune::world::World* world = nullptr;
        std::vector<std::string> seen;
        void onMessage(const orvek::core::Message& message) override {
            if (message == WorldMessage::EVENT_REMOVED) {
                // Out of its slot, still readable.
                const auto* event = static_cast<const Event*>(message.getData());
                // The lookup by ID tells whether the slot was emptied before the announcement,
                // while reading the name needs the event to be alive. The order is thus: clear the
                // slot, announce, delete.
                seen.push_back(event->getName() +
                               (world->getEventManager().contains(event->getID()) == nullptr ? " gone" : " kept"));
            }
        }
    } remover;
    remover.world = mirror.get();
    mirror->addReceiver(&remover);
    mirror->destroy(false);
    // The receiver is a local of this test, so it is detached before it goes out of scope. The
    // world object itself outlives destroy(), and its list can still be asked.
    mirror->removeReceiver(&remover);
    EXPECT_EQ(remover.seen, (std::vector<std::string>{"FlavorWelcome gone", "ResearchComplete gone"}));
    EXPECT_TRUE(list().getItems().empty());
}

} // namespace
