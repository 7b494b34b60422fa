// The turn report over the real world library: which events it queues, how
// each kind of report is composed (picture, text, music, voice, sound and
// buttons), and how the queue opens, advances and empties the panel.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Formatter.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/DropList.h"
#include "engine/Input/Key.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/GameOverPanel.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/Reward.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using tarsune::client::gui::world::ReportPanel;
using tarsune::world::Event;

// Fixture that puts both players in one faction with known texts, raises events through the
// world's event manager and reads back what the panel composed. While the screen is visible, a
// raise reaches the panel at once, so cases check it without running a frame. While the screen is
// hidden, reports just queue until it is shown again and a frame runs. Cases move on either by
// pressing Close, which takes the next waiting report, or by hiding the panel outright, so that
// the next raise has to open it afresh.
class ReportPanelTest : public worldmodestesting::WorldModesTest {
protected:
    void SetUp() override {
        WorldModesTest::SetUp();
        // Both players get the same faction, so a text that names the winner and the loser gives
        // the same leader and faction twice; the expected defeat text relies on this.
        human->setFaction(&world->getFactionManager().get("Pilgrims"));
        computer->setFaction(&world->getFactionManager().get("Pilgrims"));
        // Fixed texts make the expected strings independent of the language files. The welcome
        // pattern, for example, becomes "Noor Ashe leads the Pilgrim Host." from the prename,
        // surname and faction name set here.
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"Factions/PilgrimsLeaderTitle", "Elder"},
                 {"Factions/PilgrimsLeaderSurname", "Ashe"},
                 {"Factions/PilgrimsLeaderPrename", "Noor"},
                 {"Factions/Pilgrims", "Pilgrim Host"},
                 {"Factions/PilgrimsWelcome", "%1% leads the %2%."},
                 {"Factions/PilgrimsProperties", "Patient walkers."},
                 {"Technologies/Optics", "Optics"}}) {
            language->set(key, value);
        }
        frames(2);
    }

    // Dereferenced without a check, so the HUD must already have its report panel when a case
    // calls this.
    ReportPanel& panel() const { return *hud().getReportPanel(); }

    // The default receiver -2 stands for the human player, because a default argument cannot read
    // the member human; -1 is not used for this since it is a receiver in its own right. The
    // returned event belongs to the world's table, and its ID can be used to remove it again.
    Event* raise(unsigned int type, const std::vector<std::string>& strings = {},
                 const orvek::core::Packet* data = nullptr, int receiver = -2) {
        return world->getEventManager().raise(type, receiver == -2 ? static_cast<int>(human->getID()) : receiver,
                                              strings, data);
    }

    // An event the server could not have checked: entered and announced as
    // the mirror announces every event.
    Event* enter(unsigned int type, const std::string& payload) {
        auto* event = new Event(type, world->getParameters().getTurn(), static_cast<int>(human->getID()));
        // The payload replaces the packet's bytes as they are, so it must already be in packed
        // form, such as getData() of a packet from rewardPacket.
        event->getData().getData() = payload;
        // The event goes into the table before it is announced, so a listener that looks it up by
        // ID on the message finds it.
        world->getEventManager().add(event);
        world->sendMessage(tarsune::world::WorldMessage::EVENT_CREATED, event);
        return event;
    }

    // The order name, type, value and their widths are the format the report reads back: the type
    // must stay a single byte and the value a double. The name matters for a technology reward
    // (type 5) and is left empty for amounts such as credits (type 0).
    static orvek::core::Packet rewardPacket(const std::string& name, unsigned char type, double value) {
        orvek::core::Packet packet;
        packet << name << type << value;
        return packet;
    }

    // Sends the button's activation directly, without mouse input. The panel reacts within the
    // call, so the next report, if one can be shown, is already up when this returns.
    void close() { panel().getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr); }
};

TEST_F(ReportPanelTest, QueuesOnlyReportsOfTheCurrentTurnForTheControlledPlayer) {
    // A turn above zero leaves room for both an earlier and a later turn in the table below.
    world->getParameters().setTurn(5);
    const int me = static_cast<int>(human->getID());
    const int other = static_cast<int>(computer->getID());
    struct Case {
        unsigned int type;
        unsigned int turn;
        int receiver;
        bool accepted;
    };
    // Each refusal differs from an accepted row in few respects. Turns 4 and 6 are both refused,
    // so the turn must equal 5 and not merely be recent. The welcome to -1 passes while
    // OutOfResource to -1 does not, so there the type decides and not the receiver.
    const Case cases[] = {
        {Event::ContactEstablished, 5, me, false},      {Event::Denounced, 5, me, false},
        {Event::DiscoveredAdvancement, 5, me, true},    {Event::DiscoveredWeaponType, 5, me, true},
        {Event::EnemyDetected, 5, me, false},           {Event::WarEntered, 5, me, false},
        {Event::FlavorAlienAggressionImminent, 5, me, true}, {Event::FlavorWelcome, 5, -1, true},
        {Event::RewardSunkenRuinExplored, 5, me, true}, {Event::FlavorCityBuilt, 4, me, false},
        {Event::FlavorCityBuilt, 6, me, false},         {Event::FlavorCityBuilt, 5, other, false},
        {Event::DiscoveredUnitType, 5, other, false},   {Event::OutOfResource, 5, -1, false},
    };
    for (const Case& c : cases) {
        // The event stays local and is only put to accepts(), so nothing is queued and the rows
        // cannot influence each other.
        const Event event(c.type, c.turn, c.receiver);
        EXPECT_EQ(panel().accepts(event), c.accepted) << "type " << c.type << " turn " << c.turn << " to " << c.receiver;
    }
}

TEST_F(ReportPanelTest, ARefusedEventLeavesThePanelHidden) {
    // These two go straight to the panel, past the event manager, so it is the panel's own check
    // that must refuse them; the raised one below tests the same for another player's event.
    const Event earlier(Event::FlavorCityBuilt, 3, -1);
    const Event plain(Event::CityGrown, 0, -1);
    panel().add(earlier);
    panel().add(plain);
    raise(Event::FlavorCityBuilt, {}, nullptr, static_cast<int>(computer->getID()));
    // Frames run before the checks so that a show left pending would have had its chance to open
    // the panel.
    frames(2);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().getQueueSize(), 0u);
    // -1 means that no report has been composed.
    EXPECT_EQ(panel().getCurrentType(), -1);
}

TEST_F(ReportPanelTest, EachKindHasItsPictureAudioAndButtons) {
    orvek::core::Packet newsData;
    // A news event carries the ID of the player it is about as a single byte.
    newsData << static_cast<unsigned char>(computer->getID());
    const orvek::core::Packet reward = rewardPacket("", 0, 40.0);
    // A defeat report needs a winner to name; without one it is skipped and the defeat rows below
    // would fail.
    computer->setWinner(true);
    struct Case {
        unsigned int type;
        std::vector<std::string> strings;
        const orvek::core::Packet* data;
        std::string picture;
        std::string music;
        std::string voice;
        std::string sound;
        bool workshop;
        bool background;
    };
    const std::string voice = "Languages/English/Reports/";
    // The workshop button depends on more than the kind: Rover offers it and Transport does not,
    // though both are unit types. Defeats share one picture and music but keep separate voices.
    // The welcome takes its picture from the faction and appends the faction's name to its voice,
    // giving FlavorWelcomePilgrims.
    const std::vector<Case> cases = {
        {Event::DiscoveredAdvancement, {"Zeal"}, nullptr, "Reports/ResearchComplete/Advancement", "", "", "Interface/Discovery", false, false},
        {Event::DiscoveredArmorType, {"None"}, nullptr, "Reports/ResearchComplete/Armor", "", "", "Interface/Discovery", true, false},
        {Event::DiscoveredDeviceType, {"None"}, nullptr, "Reports/ResearchComplete/Device", "", "", "Interface/Discovery", true, false},
        {Event::DiscoveredUnitType, {"Rover"}, nullptr, "Reports/ResearchComplete/Unit", "", "", "Interface/Discovery", true, false},
        {Event::DiscoveredUnitType, {"Transport"}, nullptr, "Reports/ResearchComplete/Unit", "", "", "Interface/Discovery", false, false},
        {Event::DiscoveredWeaponType, {"None"}, nullptr, "Reports/ResearchComplete/Weapon", "", "", "Interface/Discovery", true, false},
        {Event::DiscoveredOperationType, {"ColonyPod"}, nullptr, "Reports/ResearchComplete/Operation", "", "", "Interface/Discovery", false, false},
        {Event::FlavorEconomyVictory, {}, nullptr, "Reports/FlavorEconomyVictory", "Victory", voice + "FlavorEconomyVictory", "", false, false},
        {Event::FlavorResearchDefeat, {}, nullptr, "Reports/FlavorDefeat", "Defeat", voice + "FlavorResearchDefeat", "", false, false},
        {Event::FlavorEliminationDefeat, {}, nullptr, "Reports/FlavorDefeat", "Defeat", voice + "FlavorEliminationDefeat", "", false, false},
        {Event::FlavorEra2Entered, {}, nullptr, "Reports/FlavorEra2Entered", "", voice + "FlavorEra2Entered", "", false, false},
        {Event::FlavorWelcome, {}, nullptr, "Factions/Pilgrims", "", voice + "FlavorWelcomePilgrims", "", false, true},
        {Event::NewsFactionEliminated, {}, &newsData, "Reports/NewsReporter", "", "", "", false, false},
        {Event::NewsGlobalPollutionThresholdReached, {}, nullptr, "Reports/NewsReporter", "", "", "", false, false},
        {Event::RewardRuinExplored, {}, &reward, "Reports/RewardRuinExplored", "", "", "Interface/Discovery", false, false},
        {Event::FlavorCityUnrest, {}, nullptr, "Reports/FlavorCityUnrest", "", voice + "FlavorCityUnrest", "", false, false},
    };
    // The welcome first, so that every later report must hide its button again.
    raise(Event::FlavorWelcome);
    ASSERT_TRUE(panel().isVisible());
    for (const Case& c : cases) {
        // The new report queues behind the one still open from the previous row, and closing that
        // one brings it up. Each row is thus composed over what the last one left, which shows
        // whether buttons, music or sound are reset.
        raise(c.type, c.strings, c.data);
        close();
        // The strings are tested for emptiness first because front() on an empty vector is
        // undefined.
        SCOPED_TRACE(Event::NAME_MAP.at(c.type) + " " + (c.strings.empty() ? "" : c.strings.front()));
        ASSERT_TRUE(panel().isVisible());
        EXPECT_EQ(panel().getCurrentType(), static_cast<int>(c.type));
        EXPECT_EQ(panel().getPicture(), c.picture);
        EXPECT_EQ(panel().getMusicName(), c.music);
        EXPECT_EQ(panel().getVoiceName(), c.voice);
        EXPECT_EQ(panel().getSoundName(), c.sound);
        EXPECT_EQ(panel().getWorkshopButton()->isVisible(), c.workshop);
        EXPECT_EQ(panel().getBackgroundButton()->isVisible(), c.background);
        // Here the text just has to exist; its wording and arguments are checked in
        // TextsCarryTheirArguments.
        EXPECT_FALSE(panel().getMarkup().empty());
        EXPECT_EQ(panel().getQueueSize(), 0u);
    }
}

// Each raiding kind's warning shows its own picture and text, the event's
// texture and caption; a caption the language table lacks reads as the
// generic warning.
TEST_F(ReportPanelTest, ANativesWarningShowsItsKindsOwnPictureAndText) {
    language->set("Reports/SwarmStir", "The swarm boils out of its nests: garrison the cities.");
    // The generic text is set as well, so that the fallback row has a known result.
    language->set("Reports/FlavorAlienAggressionImminent", "The creatures are massing.");
    struct Case {
        std::vector<std::string> strings;
        std::string picture;
        std::string text;
    };
    // The first string names the picture and the second is the key of the caption. In the second
    // row the key is missing from the language table: the text falls back while the picture is
    // kept, so the two are resolved separately.
    const Case cases[] = {
        {{"Reports/SwarmPicture", "Reports/SwarmStir"}, "Reports/SwarmPicture",
         "The swarm boils out of its nests: garrison the cities."},
        {{"Reports/SwarmPicture", "Reports/NoSuchWarning"}, "Reports/SwarmPicture", "The creatures are massing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings.back());
        raise(Event::FlavorAlienAggressionImminent, c.strings);
        ASSERT_TRUE(panel().isVisible());
        EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorAlienAggressionImminent));
        EXPECT_EQ(panel().getPicture(), c.picture);
        EXPECT_EQ(panel().getMarkup(), c.text);
        // The voice follows the event's type and not its strings, so it is the same for both rows.
        EXPECT_EQ(panel().getVoiceName(), "Languages/English/Reports/FlavorAlienAggressionImminent");
        // Hiding the panel instead of pressing Close makes the next raise open it from the closed
        // state.
        panel().setVisible(false, true);
    }
}

// A discovered unit type shows its own picture, the one of its model, where
// the data set has it; without one the report shows the picture of units.
TEST_F(ReportPanelTest, ADiscoveredUnitTypeShowsItsOwnPicture) {
    tarsune::world::UnitType& rover = world->getUnitTypeManager().get("Rover");
    // The unit type is changed in place and the panel looks up its image when composing a report,
    // so the second image set below affects the second report alone.
    rover.setImage("Compendium/Units/Former");
    raise(Event::DiscoveredUnitType, {"Rover"});
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().getPicture(), "Compendium/Units/Former");
    close();
    rover.setImage("Compendium/Units/NoSuchUnit");
    raise(Event::DiscoveredUnitType, {"Rover"});
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().getPicture(), "Reports/ResearchComplete/Unit");
}

TEST_F(ReportPanelTest, TextsCarryTheirArguments) {
    computer->setWinner(true);
    world->getParameters().setTurn(0);
    // Read after the turn is set, so that it is the year of the turn in which the events are
    // raised.
    const std::string year = orvek::core::toString(world->getParameters().getYear());
    // Amounts are rounded to the nearest whole number and not cut off: 37.5 reads as +38 credits
    // and the 15.7669 below as +16 minerals, while a rank of 1.2 becomes 1.
    const orvek::core::Packet fractional = rewardPacket("", 0, 37.5);
    const orvek::core::Packet whole = rewardPacket("", 0, 150.0);
    const orvek::core::Packet technology = rewardPacket("Optics", 5, 1.0);
    // Drawn amounts are written as the world gives them: credits, minerals
    // and ranks in the whole numbers the owner gets, a unit's loss of health
    // in percent.
    const orvek::core::Packet drawn = rewardPacket("", 2, 15.7669);
    // A loss of health is stored as a fraction, so 0.25 is written as 25%.
    const orvek::core::Packet trap = rewardPacket("", 7, 0.25);
    const orvek::core::Packet rank = rewardPacket("", 8, 1.2);
    // Patterns made of bare placeholders expose the order of the arguments: year, leader and
    // faction, followed for a defeat by a second leader and faction. The bars keep neighbouring
    // arguments apart in the comparison.
    language->set("Reports/FlavorMilitaryDefeat", "%1%|%2%|%3%|%4%|%5%");
    language->set("Reports/FlavorMilitaryVictory", "%1%|%2%|%3%");
    struct Case {
        unsigned int type;
        const orvek::core::Packet* data;
        std::string contains;
    };
    const Case cases[] = {
        {Event::RewardRuinExplored, &fractional, "+38 credits"},
        {Event::RewardHiveDestroyed, &whole, "+150 credits"},
        {Event::RewardRuinExplored, &technology, "New technology: Optics"},
        {Event::RewardHiveDestroyed, &drawn, "+16 minerals"},
        {Event::RewardRuinExplored, &trap, "Our unit loses 25% of its health."},
        {Event::RewardRuinExplored, &rank, "Our unit's rank rises by 1."},
        {Event::FlavorMilitaryDefeat, nullptr, year + "|Elder Ashe|Pilgrim Host|Elder Ashe|Pilgrim Host"},
        {Event::FlavorMilitaryVictory, nullptr, year + "|Elder Ashe|Pilgrim Host"},
        {Event::FlavorWelcome, nullptr, "Noor Ashe leads the Pilgrim Host."},
    };
    for (const Case& c : cases) {
        raise(c.type, {}, c.data);
        SCOPED_TRACE(Event::NAME_MAP.at(c.type));
        ASSERT_TRUE(panel().isVisible());
        // A substring is enough, since the rest of the text comes from the language table; the
        // full markup is printed on failure.
        EXPECT_NE(panel().getMarkup().find(c.contains), std::string::npos) << panel().getMarkup();
        panel().setVisible(false, true);
    }
    // The ruin text names where the reward came from and what it is.
    raise(Event::RewardSunkenRuinExplored, {}, &whole);
    EXPECT_NE(panel().getMarkup().find(language->get("Reports/RewardSunkenRuinExploredCreditsReward")),
              std::string::npos);
}

// Two cities razed in one turn give two reports, each naming its city; a
// record of before, without the name, keeps the kind's own text.
TEST_F(ReportPanelTest, EachRazingsReportNamesItsCity) {
    // With the screen hidden all three reports wait, so the loop below also proves that they are
    // shown in the order they were raised.
    screen->setVisible(false, false);
    raise(Event::FlavorCityRazedByAliens, {"Avalon"});
    raise(Event::FlavorCityRazedByAliens, {"Brim <Old Town>"});
    raise(Event::FlavorCityRazedByAliens);
    screen->setVisible(true, false);
    frames(1);
    const std::string named = language->get("Reports/FlavorCityRazedByAliensNamed");
    for (const char* city : {"Avalon", "Brim <Old Town>"}) {
        SCOPED_TRACE(city);
        ASSERT_TRUE(panel().isVisible());
        EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorCityRazedByAliens));
        // The expected text is the formatter's plain result, so the panel must not escape or alter
        // a name that contains angle brackets.
        EXPECT_EQ(panel().getMarkup(), (orvek::core::Formatter(named) % city).str());
        EXPECT_EQ(panel().getPicture(), "Reports/FlavorCityRazedByAliens");
        // After the second city this brings up the third report, the one without a name, which is
        // checked after the loop.
        close();
    }
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().getMarkup(), language->get("Reports/FlavorCityRazedByAliens"));
}

TEST_F(ReportPanelTest, ReportsWithoutACompositionAreSkippedForTheNext) {
    // Queued while the screen is hidden, shown together once it comes back.
    screen->setVisible(false, false);
    // No building type has this name, so there is nothing to compose the report from.
    raise(Event::DiscoveredBuildingType, {"Nowhere"});
    orvek::core::Packet strangerNews;
    // The ID of a player this world does not have, so the news has nobody to tell about.
    strangerNews << static_cast<unsigned char>(14);
    raise(Event::NewsEconomyVictoryNear, {}, &strangerNews);
    raise(Event::FlavorMilitaryDefeat);  // no winner
    // Entered directly because raise would go through the event checks: one reward has a type the
    // report cannot word, the next names an unknown technology.
    enter(Event::RewardRuinExplored, rewardPacket("", 9, 5.0).getData());
    enter(Event::RewardRuinExplored, rewardPacket("Unheard", 5, 1.0).getData());
    raise(Event::FlavorHiveCleared);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(panel().isShowPending());
    // All six count, because queueing asks only whether an event is accepted; whether it can be
    // composed is found out when its turn to be shown comes.
    EXPECT_EQ(panel().getQueueSize(), 6u);
    screen->setVisible(true, false);
    frames(1);
    ASSERT_TRUE(panel().isVisible());
    // The five before it are passed over in a single frame, without the panel opening empty for
    // any of them.
    EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorHiveCleared));
    EXPECT_EQ(panel().getQueueSize(), 0u);

    // Nothing but unshowable reports: the panel stays closed.
    panel().setVisible(false, true);
    // The screen is visible now, so the report is tried within the raise itself: it is dropped for
    // want of a winner, and the queue is empty again at once.
    raise(Event::FlavorMilitaryDefeat);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().getQueueSize(), 0u);
}

TEST_F(ReportPanelTest, CloseWalksTheQueueInTheSameOpenPanel) {
    screen->setVisible(false, false);
    raise(Event::FlavorCityBuilt);
    raise(Event::FlavorWarDeclared);
    screen->setVisible(true, false);
    frames(1);
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorCityBuilt));
    // The report on show has already left the queue, so two raised events leave one waiting.
    EXPECT_EQ(panel().getQueueSize(), 1u);
    // A third one while open waits behind.
    raise(Event::FlavorCityUnrest);
    // A new report never replaces the one being read; it goes to the end, behind the declaration
    // of war.
    EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorCityBuilt));
    close();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorWarDeclared));
    close();
    EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorCityUnrest));
    close();
    // With nothing left to show, Close hides the panel.
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(ReportPanelTest, AnEventRemovedWhileWaitingIsSkipped) {
    // Opens at once, so the two events raised next are the ones that wait.
    raise(Event::FlavorCityBuilt);
    Event* gone = raise(Event::FlavorWarDeclared);
    raise(Event::FlavorCityUnrest);
    // The pointer is used just for its ID and not touched after the removal. The queue still holds
    // an entry for the event, which the next Close must step over.
    world->getEventManager().remove(gone->getID(), true);
    close();
    EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorCityUnrest));
    close();
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(ReportPanelTest, ClosingAVictoryOpensTheGameOverPanelUnlessControlIsHeld) {
    raise(Event::FlavorResearchVictory);
    raise(Event::FlavorCityBuilt);
    close();
    // The statistics open in front, and the waiting report still shows.
    EXPECT_TRUE(hud().getGameOverPanel()->isVisible());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().getCurrentType(), static_cast<int>(Event::FlavorCityBuilt));
    // Both panels are put away so that each round below starts with neither open.
    hud().getGameOverPanel()->setVisible(false, true);
    close();

    // Either control key must work, so the same round runs once for each.
    for (int control : {orvek::input::Key::LEFT_CONTROL, orvek::input::Key::RIGHT_CONTROL}) {
        raise(Event::FlavorEconomyVictory);
        raise(Event::FlavorCityBuilt);
        raise(Event::FlavorWarDeclared);
        // The key is already down when Close is pressed, since its state is read at that moment,
        // and is released afterwards so that it does not carry over into the next round.
        keys({control});
        close();
        keys({}, {control});
        // Held control does two things: the two reports still waiting are dropped instead of
        // shown, and the statistics stay closed although a victory was on display.
        EXPECT_FALSE(panel().isVisible()) << control;
        EXPECT_EQ(panel().getQueueSize(), 0u);
        EXPECT_FALSE(hud().getGameOverPanel()->isVisible());
    }
}

TEST_F(ReportPanelTest, TheDestructionOfTheWorldEmptiesTheQueue) {
    raise(Event::FlavorCityBuilt);
    raise(Event::FlavorWarDeclared);
    ASSERT_TRUE(panel().isVisible());
    // Only the message is sent; the world itself lives on, which lets the case continue with it
    // below.
    world->sendMessage(tarsune::world::WorldMessage::WORLD_DESTROYED, nullptr);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().getQueueSize(), 0u);

    // A destruction that told nobody: the emptied event table clears the
    // queue at the next frame, before a later event could reuse an ID.
    screen->setVisible(false, false);
    raise(Event::FlavorCityBuilt);
    ASSERT_EQ(panel().getQueueSize(), 1u);
    world->setSuppressMessageSending(true);
    // Iterates over a copy because each removal changes the manager's own list; the null check
    // skips slots that hold no event.
    for (Event* event : std::vector<Event*>(world->getEventManager().getItems())) {
        if (event != nullptr) {
            world->getEventManager().remove(event->getID(), true);
        }
    }
    world->setSuppressMessageSending(false);
    // The screen is still hidden, so the queue must be cleared even in a frame that cannot show a
    // report.
    frames(1);
    EXPECT_EQ(panel().getQueueSize(), 0u);
    // Showing the screen again proves that no pending show outlived the cleared queue.
    screen->setVisible(true, false);
    frames(1);
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(ReportPanelTest, TheWelcomeBackgroundOpensTheCompendiumAtTheFaction) {
    raise(Event::FlavorWelcome);
    ASSERT_TRUE(panel().getBackgroundButton()->isVisible());
    panel().getBackgroundButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    auto& compendium = *hud().getCompendiumPanel();
    EXPECT_TRUE(compendium.isVisible());
    EXPECT_EQ(compendium.getCategoryList()->getSelectedItem()->getName(), "Factions");
    // An assertion and not an expectation: without a selected entry the next line would have no
    // item to ask for its name.
    ASSERT_GE(compendium.getEntryList()->getSelectedItemID(), 0);
    EXPECT_EQ(compendium.getEntryList()->getSelectedItem()->getName(), "Pilgrims");
    EXPECT_EQ(compendium.getPictureName(), "Factions/Pilgrims");
}

TEST_F(ReportPanelTest, ThePanelTakesNoInputWhileFading) {
    // The blend is made long enough that a single frame cannot complete it, which gives the case a
    // moment to look at the panel half faded.
    panel().setBlendDuration(500);
    raise(Event::FlavorCityBuilt);
    frames(1);
    EXPECT_LT(panel().getBlendFactor(), 1.0);
    // The panel is already showing its report here, yet refuses input until the blend factor
    // reaches exactly 1.
    EXPECT_FALSE(panel().isInteractive());
    // Enough frames to finish the blend set above; a longer duration would need more of them.
    frames(120);
    EXPECT_EQ(panel().getBlendFactor(), 1.0);
    EXPECT_TRUE(panel().isInteractive());
}

} // namespace
