// The diplomacy dialogue over the real world library: how dialogues start,
// wait and end, which leader clips are queued for a standing, and that
// neither a bad action from the server nor the end of a game leaves a
// dialogue behind.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Cinematic.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextField.h"
#include "engine/Input/Key.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/Scene/GroundView.h"
#include "game/World/Event.h"
#include "game/World/Unit.h"
#include "game/World/Faction.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/World/DiplomacyTesting.h"

namespace {

using tarsune::world::DiplomacyAction;
using tarsune::world::Player;
using tarsune::world::WorldMessage;

// The helpers turn the panel's state into plain strings, so a test can compare a whole clip queue
// or message in one expectation. The world, its players and the dialogue come from the base
// fixture.
class DialoguePanelTest : public diplomacytesting::DiplomacyTest {
protected:
    // Front first: the front clip is the one placed in the cinematic field, and the ones behind it
    // wait for it to end.
    std::vector<std::string> clips() const {
        std::vector<std::string> names;
        for (const orvek::gui::Cinematic* clip : dialogue().getCinematicQueue()) {
            names.push_back(clip->getVideoName());
        }
        return names;
    }
    // Sends the button its activation directly instead of clicking with the mouse, so it also
    // works while the panel is still fading in or already hidden.
    void close() { dialogue().getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr); }
    // The message as read, without the breaks of its word wrap.
    std::string message() const {
        std::string shown = dialogue().getMessageField()->getText().toString();
        // Each search starts at the front again because the erase shifts the text. The 5 is the
        // length of the break tag, so "a<br/>b" becomes "ab".
        for (std::size_t at = shown.find("<br/>"); at != std::string::npos; at = shown.find("<br/>")) {
            shown.erase(at, 5);
        }
        return shown;
    }
    // What the partner's leader says, as the panel words it for the controlled player.
    std::string line(const Player& speaker, const std::string& key, const std::string& argument = "") const {
        // The key is looked up under the speaker's faction name, as in "Forge/Greet2", but the
        // controlled player's faction formats it, being the one addressed. Passing the result
        // through Text gives it the same form as the text read back from the panel.
        return orvek::video::Text(human->getFaction()->formatDialogue(
                                      text(speaker.getFaction()->getName() + "/" + key), argument))
            .toString();
    }
    // Setting a standing does not by itself reach the panel; this message makes it look again. The
    // diplomacy object sent along tells whose standing changed.
    void standingChanged(Player& player) {
        world->sendMessage(WorldMessage::DIPLOMACY_CHANGED, &player.getDiplomacy());
    }
};

TEST_F(DialoguePanelTest, AGreetingShowsTheIdleClipOfTheStandingAndClosingForgetsThePartner) {
    // The standing must be set before the dialogue starts, since the start picks both the idle
    // clip and the greeting from it: Greet0 for hostile, Greet1 for neutral, Greet2 for friendly.
    setStanding(*computer, *human, FRIENDLY);
    dialogue().startDialogue(*computer, false);
    EXPECT_TRUE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), computer);
    EXPECT_EQ(clips(), (std::vector<std::string>{"Factions/Forge/Friendly"}));
    EXPECT_TRUE(dialogue().getCinematicQueue().front()->isRepeat());
    // Being in the queue is not enough to be seen: the front clip must also be a child of the
    // cinematic field's content.
    EXPECT_EQ(dialogue().getCinematicQueue().front()->getParent(), &dialogue().getCinematicField()->getContent());
    EXPECT_EQ(message(), line(*computer, "Greet2"));
    const std::string partner = dialogue().getPartnerLabel()->getCaption().toString();
    // The label may hold more than the leader's title and name, so it is searched rather than
    // compared.
    EXPECT_NE(partner.find(computer->getFaction()->getLeaderTitleAndName()), std::string::npos) << partner;
    EXPECT_NE(dialogue().getControllerLabel()->getCaption().toString().find(
                  human->getFaction()->getLeaderTitleAndName()),
              std::string::npos);
    // Without a playable clip the leader's picture stands in.
    EXPECT_TRUE(dialogue().getPortraitImage()->isVisible());

    close();
    EXPECT_FALSE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), nullptr);
    // The same player again starts over with one idle clip.
    setStanding(*computer, *human, HOSTILE);
    dialogue().startDialogue(*computer, false);
    EXPECT_EQ(clips(), (std::vector<std::string>{"Factions/Forge/Hostile"}));
    // Had closing kept the friendly standing, this start would have queued the transitions from
    // friendly to hostile before the idle clip.
    EXPECT_EQ(dialogue().getPreviousStanding(), "");
    EXPECT_EQ(message(), line(*computer, "Greet0"));

    // Greeting a defeated player does nothing.
    close();
    third->setDefeated(true);
    dialogue().startDialogue(*third, false);
    EXPECT_FALSE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), nullptr);
}

TEST_F(DialoguePanelTest, AStandingChangeQueuesItsTransitionsAndThenTheNewIdleClip) {
    struct Case {
        double from;
        double to;
        std::vector<std::string> queued;
    };
    // The old idle clip stays in front, then come the transitions, then the new idle clip. There
    // is no direct clip between friendly and hostile, so that change passes through neutral and
    // queues four clips. A value of 0.6 still counts as neutral, so nothing is added.
    const Case cases[] = {
        {FRIENDLY, HOSTILE, {"Friendly", "FriendlyToNeutral", "NeutralToHostile", "Hostile"}},
        {HOSTILE, FRIENDLY, {"Hostile", "HostileToNeutral", "NeutralToFriendly", "Friendly"}},
        {NEUTRAL, HOSTILE, {"Neutral", "NeutralToHostile", "Hostile"}},
        {NEUTRAL, FRIENDLY, {"Neutral", "NeutralToFriendly", "Friendly"}},
        {FRIENDLY, NEUTRAL, {"Friendly", "FriendlyToNeutral", "Neutral"}},
        {HOSTILE, NEUTRAL, {"Hostile", "HostileToNeutral", "Neutral"}},
        {NEUTRAL, 0.6, {"Neutral"}},
    };
    for (const Case& test : cases) {
        // Without the reset, the partner and queue of the previous case would carry over into this
        // one.
        dialogue().reset();
        setStanding(*computer, *human, test.from);
        dialogue().startDialogue(*computer, false);
        setStanding(*computer, *human, test.to);
        // Another player's change leaves the clips alone.
        standingChanged(*third);
        // The new standing is already set here, so a second clip would mean that the panel reacted
        // to a message about the wrong player.
        ASSERT_EQ(clips().size(), 1u);
        standingChanged(*computer);
        std::vector<std::string> expected;
        for (const std::string& name : test.queued) {
            expected.push_back("Factions/Forge/" + name);
        }
        EXPECT_EQ(clips(), expected) << test.from << " to " << test.to;
        const auto& queue = dialogue().getCinematicQueue();
        for (std::size_t i = 0; i < queue.size(); ++i) {
            // Only the last clip may repeat. With four clips, 0 to 2 play once and 3 loops; a
            // repeating clip further ahead would never make way for the ones behind it.
            EXPECT_EQ(queue[i]->isRepeat(), i + 1 == queue.size()) << i;
        }
        // Clips that cannot play end at once; the last, the idle clip, stays.
        frames(6);
        // The longest case has three clips to get rid of before its idle clip, which six frames
        // must cover. The queue variable is a reference, so the next check sees the shortened
        // queue.
        EXPECT_EQ(clips(), std::vector<std::string>{expected.back()});
        EXPECT_EQ(queue.front()->getParent(), &dialogue().getCinematicField()->getContent());
    }
}

TEST_F(DialoguePanelTest, ThePartnersActionsReplaceTheTextOthersWaitAndClosingShowsThem) {
    receive(DiplomacyAction::OfferPeace, *computer);
    ASSERT_TRUE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), computer);
    EXPECT_EQ(message(), line(*computer, "OfferPeace"));
    // The partner already on screen replaces its own peace offer: the answers change and nothing
    // is queued.
    receive(DiplomacyAction::DeclareWar, *computer);
    EXPECT_EQ(optionCodes(), std::vector<unsigned int>{DiplomacyAction::WarAccepted});
    EXPECT_EQ(dialogue().getQueuedActionCount(), 0u);

    receive(DiplomacyAction::Praise, *third);
    // A greeting started from this side waits its turn just like a received action, which makes
    // two entries behind the computer player's dialogue.
    dialogue().startDialogue(*third, false);
    EXPECT_EQ(dialogue().getPartner(), computer);
    EXPECT_EQ(dialogue().getQueuedActionCount(), 2u);
    EXPECT_EQ(optionCodes(), std::vector<unsigned int>{DiplomacyAction::WarAccepted});

    close();
    EXPECT_TRUE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), third);
    EXPECT_EQ(optionCodes(), (std::vector<unsigned int>{DiplomacyAction::AcceptPraise, DiplomacyAction::RejectPraise}));
    // The new partner starts with a single idle clip of its own faction; nothing of the previous
    // leader's queue is left.
    EXPECT_EQ(clips(), std::vector<std::string>{"Factions/Bastion/Neutral"});
    close();
    // The second entry, the greeting, gets its own showing although it has the same partner as the
    // praise just closed.
    EXPECT_TRUE(dialogue().isVisible());
    EXPECT_NE(message().find(line(*third, "Greet1")), std::string::npos);
    close();
    EXPECT_FALSE(dialogue().isVisible());
    // Actions addressed to someone else are not this client's.
    DiplomacyAction elsewhere(*world, DiplomacyAction::Praise, third, computer, "", "");
    // The receiver is the computer player, so the panel has to ignore the action even though this
    // world announces it.
    world->sendMessage(WorldMessage::DIPLOMACY_ACTION_RECEIVED, &elsewhere);
    EXPECT_FALSE(dialogue().isVisible());
}

TEST_F(DialoguePanelTest, ClosingWithControlHeldDiscardsEveryWaitingAction) {
    for (const int control : {orvek::input::Key::LEFT_CONTROL, orvek::input::Key::RIGHT_CONTROL}) {
        receive(DiplomacyAction::OfferPeace, *computer);
        receive(DiplomacyAction::Praise, *third);
        receive(DiplomacyAction::Denounce, *third);
        // Both actions of the third player wait, so a plain close would show the praise next and
        // fail the checks below.
        ASSERT_EQ(dialogue().getQueuedActionCount(), 2u);
        // The key has to be down at the moment of closing. It is released afterwards, so that the
        // next pass tests the other control key alone.
        keys({control});
        close();
        keys({}, {control});
        EXPECT_FALSE(dialogue().isVisible()) << control;
        EXPECT_EQ(dialogue().getQueuedActionCount(), 0u);
        EXPECT_EQ(dialogue().getPartner(), nullptr);
    }
}

TEST_F(DialoguePanelTest, AShowWaitsForTheWorldScreenAndKeepsOnlyTheLastPreparedAction) {
    screen->setVisible(false, false);
    receive(DiplomacyAction::OfferPeace, *computer);
    EXPECT_FALSE(dialogue().isVisible());
    // The action is prepared with its partner and answers, but the panel itself stays hidden until
    // the screen is back.
    EXPECT_TRUE(dialogue().isShowPending());
    receive(DiplomacyAction::Praise, *third);
    EXPECT_FALSE(dialogue().isVisible());
    // While no dialogue is on screen, a new action overwrites the prepared one instead of queueing
    // behind it, so the partner is now the third player.
    EXPECT_EQ(dialogue().getQueuedActionCount(), 0u);
    EXPECT_EQ(dialogue().getPartner(), third);
    frames(2);
    EXPECT_FALSE(dialogue().isVisible());

    screen->setVisible(true, false);
    // The waiting show is picked up by a frame update, so one frame must pass after the screen
    // returns.
    frames(1);
    EXPECT_TRUE(dialogue().isVisible());
    EXPECT_FALSE(dialogue().isShowPending());
    EXPECT_EQ(optionCodes(), (std::vector<unsigned int>{DiplomacyAction::AcceptPraise, DiplomacyAction::RejectPraise}));
    close();
    // The overwritten peace offer is lost for good; had it been queued, closing would have opened
    // it here.
    EXPECT_FALSE(dialogue().isVisible());
}

TEST_F(DialoguePanelTest, OnlyAContactOfThisTurnWithAFactionOpensAFirstMeeting) {
    auto* natives = new Player(*world, "Worms", "");
    world->getPlayerManager().add(natives);
    // This player has a faction too, but one whose contact must not open a dialogue.
    natives->setFaction(&world->getFactionManager().get("Aliens"));
    world->getParameters().setTurn(7);
    struct Case {
        int receiver;
        unsigned int turn;
        unsigned int other;
        bool opens;
    };
    // Events hold their receiver as a signed number, where -1 is possible, while player IDs are
    // unsigned.
    const int me = static_cast<int>(human->getID());
    // Each later row differs from the first in one value: an old turn, the receiver -1, another
    // receiver, the alien player, and an ID this test gives to no player.
    const Case cases[] = {
        {me, 7, computer->getID(), true},
        {me, 6, computer->getID(), false},
        {-1, 7, computer->getID(), false},
        {static_cast<int>(third->getID()), 7, computer->getID(), false},
        {me, 7, natives->getID(), false},
        {me, 7, 14, false},
    };
    for (const Case& test : cases) {
        dialogue().reset();
        tarsune::world::Event event(tarsune::world::Event::ContactEstablished, test.turn, test.receiver);
        // The other player's ID is the event's only data and takes one byte.
        event.getData().encode(test.other, 1);
        world->sendMessage(WorldMessage::EVENT_CREATED, &event);
        EXPECT_EQ(dialogue().isVisible(), test.opens) << test.receiver << " " << test.turn << " " << test.other;
        if (test.opens) {
            EXPECT_EQ(dialogue().getPartner(), computer);
            EXPECT_EQ(message(), line(*computer, "FirstMeeting"));
        }
    }
    // An event without its player byte opens nothing either.
    dialogue().reset();
    tarsune::world::Event empty(tarsune::world::Event::ContactEstablished, 7, me);
    // Reading the missing byte must not let an exception escape into the code that sent the
    // message.
    EXPECT_NO_THROW(world->sendMessage(WorldMessage::EVENT_CREATED, &empty));
    EXPECT_FALSE(dialogue().isVisible());
}

TEST_F(DialoguePanelTest, ClicksCountOnlyOnceThePanelHasFadedIn) {
    dialogue().startDialogue(*computer, false);
    frames(1);
    EXPECT_LT(dialogue().getBlendFactor(), 1.0);
    EXPECT_FALSE(dialogue().isInteractive());
    frames(120);
    // The comparison is exact on purpose: the fade has to end at 1.0 itself, not just near it.
    EXPECT_EQ(dialogue().getBlendFactor(), 1.0);
    EXPECT_TRUE(dialogue().isInteractive());
}

TEST_F(DialoguePanelTest, ActionsWhoseTextsCannotBeFormedAreDroppedWithoutADialogue) {
    // Without a faction there is no name under which the leader's lines could be looked up.
    third->setFaction(nullptr);
    struct Case {
        unsigned int code;
        Player* actor;
        std::string caption;
    };
    // Known codes run from 1 to 67, so 0 and 68 lie just outside either end and 200 far beyond.
    // The next two rows have a valid code but a caption without a line, and the last has an actor
    // without a faction.
    const Case cases[] = {
        {0, computer, ""},
        {68, computer, ""},
        {200, computer, ""},
        {DiplomacyAction::Praise, computer, "NoSuchLine"},
        {DiplomacyAction::Praise, computer, "../Factions/Forge"},
        {DiplomacyAction::Praise, third, ""},
    };
    for (const Case& test : cases) {
        EXPECT_NO_THROW(receive(test.code, *test.actor, "", "", test.caption)) << test.code << test.caption;
        EXPECT_FALSE(dialogue().isVisible()) << test.code << test.caption;
        // A show left pending would open the dialogue in some later frame, so being invisible now
        // is not enough.
        EXPECT_FALSE(dialogue().isShowPending());
        EXPECT_EQ(dialogue().getPartner(), nullptr);
    }
    // In an open dialogue such an action changes nothing either.
    receive(DiplomacyAction::Praise, *computer);
    const std::string shown = message();
    receive(99, *computer);
    receive(DiplomacyAction::Praise, *computer, "", "", "NoSuchLine");
    // A rejected action must be refused before any part of it is applied, or the text and the
    // answers could end up belonging to different actions.
    EXPECT_EQ(message(), shown);
    EXPECT_EQ(optionCodes(), (std::vector<unsigned int>{DiplomacyAction::AcceptPraise, DiplomacyAction::RejectPraise}));
}

// An amount is a number of credits: one that is anything else, markup above
// all, is dropped by the client's reader of the server's action and by the
// panel, and opens no dialogue; a number is shown as sent.
TEST_F(DialoguePanelTest, AnAmountThatIsNotANumberOpensNoDialogue) {
    // Writes the action into a packet and reads it back as the client does. The result tells
    // whether the reader accepted it; an accepted action is also announced to the panel, so no
    // separate receive is needed.
    const auto fromServer = [this](const std::string& amount) {
        DiplomacyAction action(*world, DiplomacyAction::DemandCredits, computer, human, amount, "");
        orvek::core::Packet packet;
        action.serialize(packet, tarsune::world::Serializer::Pass::REMOVE);
        return world->getSerializer().deserializeDiplomacyAction(packet);
    };
    const std::string markup = "<style color='Red' size='40'/>5<br/>Line two";
    for (const std::string& amount :
         {markup, std::string("<style minLineHeight='4294967295'/>1"), std::string("-5"), std::string("5 credits")}) {
        SCOPED_TRACE(amount);
        EXPECT_FALSE(fromServer(amount));
        EXPECT_FALSE(dialogue().isVisible());
        // This hands the amount to the panel without the packet reader, so the panel's own check
        // is tested separately.
        receive(DiplomacyAction::DemandCredits, *computer, amount);
        EXPECT_FALSE(dialogue().isVisible());
        EXPECT_FALSE(dialogue().isShowPending());
    }
    EXPECT_TRUE(fromServer("125.5"));
    ASSERT_TRUE(dialogue().isVisible());
    EXPECT_EQ(message(), line(*computer, "DemandCredits", "125.5"));
    // The expected line is built with the same formatting, so this check makes sure that the
    // amount really appears and was not dropped on both sides.
    EXPECT_NE(message().find("125.5"), std::string::npos) << message();
}

TEST_F(DialoguePanelTest, NoDialogueOrWaitingActionOutlivesItsGame) {
    // Leaving the game hides the world screen: the dialogue and the actions
    // that wait behind it go.
    receive(DiplomacyAction::OfferPeace, *computer);
    receive(DiplomacyAction::Praise, *third);
    screen->setVisible(false, true);
    EXPECT_FALSE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getQueuedActionCount(), 0u);
    EXPECT_EQ(dialogue().getPartner(), nullptr);
    EXPECT_TRUE(dialogue().getCinematicQueue().empty());
    // A show that waited for the screen is forgotten too.
    receive(DiplomacyAction::Praise, *third);
    EXPECT_TRUE(dialogue().isShowPending());
    // No frame runs between showing and hiding, so the waiting show gets no chance to open. It
    // must be forgotten when the screen hides, or the frames after the last call would bring it
    // up.
    screen->setVisible(true, true);
    screen->setVisible(false, true);
    screen->setVisible(true, false);
    frames(2);
    EXPECT_FALSE(dialogue().isVisible());

    // A destroyed world and a defeated controlled player end it as well.
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"destroyed", [this] { world->sendMessage(WorldMessage::WORLD_DESTROYED, nullptr); }},
        {"defeated",
         [this] {
             // The flag only has to be set while the message is delivered. It is put back at once
             // so that the controlled player can go on receiving actions below.
             human->setDefeated(true);
             world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
             human->setDefeated(false);
         }},
    };
    for (const Ending& ending : endings) {
        receive(DiplomacyAction::OfferPeace, *computer);
        receive(DiplomacyAction::Praise, *third);
        ending.end();
        EXPECT_FALSE(dialogue().isVisible()) << ending.name;
        EXPECT_EQ(dialogue().getQueuedActionCount(), 0u) << ending.name;
        // Closing normally brings up the next waiting action, so this shows that the praise is
        // really gone and not merely hidden.
        close();
        frames(2);
        EXPECT_FALSE(dialogue().isVisible()) << ending.name;
    }
    // Another player's defeat is no end.
    receive(DiplomacyAction::OfferPeace, *computer);
    world->sendMessage(WorldMessage::PLAYER_CHANGED, third);
    EXPECT_TRUE(dialogue().isVisible());
}

TEST_F(DialoguePanelTest, AWaitingActionWhosePlayerIsGoneIsDropped) {
    auto* guest = new Player(*world, "Guest", "");
    world->getPlayerManager().add(guest);
    guest->setFaction(&world->getFactionManager().get("Bastion"));
    // The ID is copied first because the guest pointer must not be used once the player has been
    // removed.
    const unsigned int id = guest->getID();
    receive(DiplomacyAction::OfferPeace, *computer);
    receive(DiplomacyAction::Praise, *guest);
    receive(DiplomacyAction::Denounce, *third);
    ASSERT_EQ(dialogue().getQueuedActionCount(), 2u);
    world->getPlayerManager().remove(id, true);
    // One close has to step over the guest's praise and go straight on to the third player's
    // action, without leaving an empty panel in between.
    close();
    EXPECT_TRUE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), third);
    EXPECT_EQ(optionCodes(),
              (std::vector<unsigned int>{DiplomacyAction::AcceptDenounce, DiplomacyAction::RejectDenounce}));
    close();
    EXPECT_FALSE(dialogue().isVisible());
}

TEST_F(DialoguePanelTest, ARightReleaseOverAnotherPlayerWithoutAnOwnSelectionGreetsThatPlayer) {
    using tarsune::client::scene::GroundView;
    auto& map = *hud().getMapHUD();
    tarsune::world::Unit& foreign = addUnitWith("Marine", "None", "None", 5, 5, *computer);
    tarsune::world::Unit& own = addUnitWith("Marine", "None", "None", 2, 2, *human);
    // The controlled player needs sight of the territories for the foreign unit to count as a
    // contact there, which the assertion further down confirms before any release.
    for (tarsune::world::Territory* territory : world->getTerritoryManager().getItems()) {
        human->addSightedTerritory(*territory);
    }
    // Target mode needs a selection, so the order of these calls matters. The handler is called
    // directly, without mouse input. A failed assertion inside the lambda leaves only the lambda,
    // not the whole test.
    auto release = [&map](tarsune::world::Unit* selected, tarsune::world::Territory* over) {
        map.setSelection(selected, false, true);
        map.setSelectionTargetMode(true, nullptr, true);
        ASSERT_TRUE(map.isTargetMode());
        map.onGroundNotification(GroundView::Notification::RIGHT_RELEASE, over);
    };
    ASSERT_EQ(at(5, 5).getContact(*human), computer);
    // A turn report on screen holds the dialogue back until it closes.
    if (tarsune::client::gui::world::ReportPanel* report = hud().getReportPanel()) {
        report->setVisible(false, false);
    }
    release(&foreign, &at(5, 5));
    EXPECT_TRUE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), computer);
    // The same release that opens the greeting also ends target mode, which is why the helper
    // enters it anew for each case.
    EXPECT_FALSE(map.isTargetMode());
    // While a dialogue is open the release only leaves target mode.
    release(&foreign, &at(5, 5));
    // Had the second release started another greeting, it could have been waiting in the queue
    // behind the open dialogue.
    EXPECT_EQ(dialogue().getQueuedActionCount(), 0u);
    close();
    // An own unit gets its order instead; nobody's land opens nothing.
    release(&own, &at(5, 5));
    EXPECT_FALSE(dialogue().isVisible());
    release(&foreign, &at(8, 8));
    EXPECT_FALSE(dialogue().isVisible());
    // A null territory stands for a release over no territory, which the handler must accept
    // without opening anything.
    release(&foreign, nullptr);
    EXPECT_FALSE(dialogue().isVisible());
}

} // namespace
