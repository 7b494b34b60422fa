// The diplomacy contacts over the real world library: which players get a
// row, in which order and with which hint, when the panel refreshes, and how
// a row opens the dialogue.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GUI/Button.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextField.h"
#include "engine/Input/Key.h"
#include "game/World/Faction.h"
#include "game/World/PlayerManager.h"
#include "game/World/Statistics.h"
#include "tests/game/Client/GUI/World/DiplomacyTesting.h"

namespace {

using tarsune::world::Player;

// The fixture reads the panel through its contact list, where a row's key is the player's ID as
// decimal text. A test arranges contacts, standings or scores first, then calls open(), and only
// then asks row() or hint(), which use the item they find without a check and so need a player
// that is listed. The base class supplies the world, the three players human, computer and third,
// and the panel and dialogue under test.
class DiplomacyPanelTest : public diplomacytesting::DiplomacyTest {
protected:
    // Showing the panel builds the rows from the contacts as they stand at that moment, so changes
    // made beforehand need no refresh() of their own. One frame runs before a test looks at the
    // result.
    void open() {
        diplomacy().setVisible(true, true);
        frames(1);
    }
    std::string row(const Player& player) const {
        auto* item = static_cast<orvek::gui::ListItem*>(
            diplomacy().getContactsList()->getItem(std::to_string(player.getID())));
        return item->getCenterLabel()->getCaption().toString();
    }
    // The dynamic_cast gives null both for a row without a hint and for a hint that is not a
    // label, so either case returns an empty string. A test that must know that there is no hint
    // at all asks getHint() instead.
    std::string hint(const Player& player) const {
        const orvek::gui::AbstractListItem* item =
            diplomacy().getContactsList()->getItem(std::to_string(player.getID()));
        const auto* label = dynamic_cast<const orvek::gui::Label*>(item->getHint());
        return label != nullptr ? label->getCaption().toString() : std::string();
    }
    // The result is the place among the HUD's direct children. A component that is not a direct
    // child yields the number of children, one past the last valid index.
    long indexOf(const orvek::gui::Component& component) const {
        const auto& children = hud().getChildren();
        return std::distance(children.begin(), std::find(children.begin(), children.end(), &component));
    }
    std::string name(const Player& player) const { return player.getFaction()->getDisplayName(); }
    // The new player is handed to the player manager as a raw pointer and is not deleted here. An
    // empty faction name leaves it without a faction. It becomes nobody's contact by this call; a
    // test that wants a row for it must put its ID into a contact list.
    Player& addPlayer(const std::string& faction) {
        auto* player = new Player(*world, "Extra", "");
        world->getPlayerManager().add(player);
        if (!faction.empty()) {
            player->setFaction(&world->getFactionManager().get(faction));
        }
        return *player;
    }
};

TEST_F(DiplomacyPanelTest, TheAdvisorColumnStandsLeftOfTheContactsAboveTheCloseButton) {
    auto& panel = diplomacy();
    // The layout is checked without open(), since the last line of the test expects the panel to
    // be hidden still.
    EXPECT_EQ(panel.getDimension(), orvek::core::Vector(640.0f, 609.0f));
    EXPECT_EQ(panel.getTitle()->getCaption().toString(), text("GUI/Diplomacy"));
    const float image = panel.getAdvisorImage()->getDimension().getX();
    // The widths below are all derived from the picture's, so a width of 0 could satisfy them with
    // no picture laid out.
    EXPECT_GT(image, 0.0f);
    EXPECT_EQ(panel.getAdvisorContainer()->getDimension().getX(), image + 4.0f);
    const float content = panel.getContent().getDimension().getX();
    // The contacts take what the picture and an 8 unit offset leave, and end flush with the
    // content. With a picture 200 wide in a content of 620, the advisor column is 204 wide, the
    // contacts start at 208 and are 412 wide, and 208 + 412 = 620.
    EXPECT_EQ(panel.getDiplomacyContainer()->getDimension().getX(), content - image - 8.0f);
    EXPECT_EQ(panel.getDiplomacyContainer()->getPosition().getX(), image + 8.0f);
    EXPECT_EQ(panel.getControllerField()->getDimension().getY(), 96.0f);
    EXPECT_EQ(panel.getAdviceLabel()->getCaption().toString(), text("Advisors/Diplomacy4"));
    EXPECT_EQ(panel.getCloseButton()->getCaption().toString(), text("GUI/Close"));
    // Below both columns, right-aligned.
    EXPECT_GT(panel.getCloseButton()->getAbsolutePosition().getY(),
              panel.getAdvisorContainer()->getAbsolutePosition().getY() +
                  panel.getAdvisorContainer()->getDimension().getY());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(DiplomacyPanelTest, RowsAreTheMetPlayersByFactionNameWithTheirRelationsAndWhatTheyKnow) {
    enterWar(*human, *computer);
    // This gives the Forge a second acquaintance, so that its hint has somebody to tell of besides
    // the controlled player.
    meet(*computer, *third);
    open();
    // Bastion Guard comes before the Forge by name, whatever the IDs.
    EXPECT_EQ(rowNames(*diplomacy().getContactsList()),
              (std::vector<std::string>{std::to_string(third->getID()), std::to_string(computer->getID())}));
    const std::string forge = row(*computer);
    EXPECT_NE(forge.find(name(*computer)), std::string::npos) << forge;
    // The direction matters: the row shows the standing of the contact towards the controlled
    // player, so the string is asked of the computer's diplomacy and not of the human's.
    EXPECT_NE(forge.find(computer->getDiplomacy().getDetailedStandingString(world->getLanguageManager(), *human)),
              std::string::npos);
    EXPECT_NE(forge.find(text("GUI/War")), std::string::npos) << forge;
    // The Forge's hint tells what it thinks of both players it has met, the
    // controlled one included.
    const std::string known = hint(*computer);
    EXPECT_NE(known.find(name(*human)), std::string::npos) << known;
    EXPECT_NE(known.find(name(*third)), std::string::npos) << known;
    EXPECT_NE(known.find(text("GUI/War")), std::string::npos) << known;
    const std::string own = diplomacy().getControllerField()->getText().toString();
    EXPECT_NE(own.find(name(*human)), std::string::npos) << own;
    // The expected string goes through Text as well, so that both sides are compared in the same
    // form.
    EXPECT_EQ(diplomacy().getAdviceLabel()->getCaption().toString(),
              orvek::video::Text(human->getStatistics().getDiplomacyAdvisorString()).toString());
}

// A player without a faction goes by the name the player chose: as written,
// on the row's one line.
TEST_F(DiplomacyPanelTest, APlayerWithoutAFactionIsNamedAsWritten) {
    Player& extra = addPlayer("");
    // The name is itself valid markup. Were it read as such, its break would split the row into
    // two lines and its tags would no longer be found in the text.
    const std::string typed = "<style size='60000' color='Red'/>Ex<br/>tra";
    extra.setName(typed);
    orvek::video::Text details = diplomacy().getContactDetails(*human, extra, true, true);
    // The lines are counted on parsed text, so parse() has to come before getLines().
    details.parse(hud().getVideo());
    const std::string shown = details.toString();
    EXPECT_NE(shown.find(typed), std::string::npos) << shown;
    EXPECT_EQ(details.getLines().size(), 1u) << shown;
}

TEST_F(DiplomacyPanelTest, NoContactsOrOnlyNativeOnesLeaveTheListEmptyButTheHeaderFilled) {
    Player& natives = addPlayer("Aliens");
    // The second round has one contact and still expects no row, because natives are left out of
    // the list. The number printed on failure, 0 or 1, tells the rounds apart.
    for (const std::vector<unsigned int>& contacts :
         {std::vector<unsigned int>{}, std::vector<unsigned int>{natives.getID()}}) {
        human->setContactsByID(contacts);
        // Hiding first makes open() show the panel anew with this round's contacts.
        diplomacy().setVisible(false, true);
        open();
        EXPECT_EQ(diplomacy().getContactsList()->getItemCount(), 0u) << contacts.size();
        EXPECT_NE(diplomacy().getControllerField()->getText().toString().find(name(*human)), std::string::npos);
        EXPECT_FALSE(diplomacy().getAdviceLabel()->getCaption().toString().empty());
    }
}

TEST_F(DiplomacyPanelTest, DefeatedContactsAreGrayWithoutHintAndSoAreContactsWhoKnowNobodyElse) {
    Player& natives = addPlayer("Aliens");
    // Contact lists are set for one side at a time and replace what was there. The Forge's list
    // leaves out third, which is why its hint must not name that player.
    computer->setContactsByID({human->getID(), natives.getID()});
    human->setContactsByID({computer->getID(), third->getID()});
    third->setDefeated(true);
    open();
    // Defeat does not remove a contact; it keeps its row and loses only the hint and the colour.
    ASSERT_EQ(diplomacy().getContactsList()->getItemCount(), 2u);
    auto* item = static_cast<orvek::gui::ListItem*>(diplomacy().getContactsList()->getItem(std::to_string(third->getID())));
    EXPECT_EQ(item->getHint(), nullptr);
    // The defeated row's text opens gray.
    EXPECT_EQ(diplomacy().getContactDetails(*human, *third, true, true).toString().rfind("<style color='Gray'/>", 0), 0u);
    // With a start position of 0, rfind can match at index 0 alone, so a result of 0 means that
    // the text begins with the tag. A tag further on would give npos.
    EXPECT_EQ(diplomacy().getContactDetails(*human, *computer, true, true).toString().rfind("<style color='Default'/>", 0), 0u);
    // The Forge knows the controlled player, a native and nobody else alive:
    // its hint tells only of the controlled player.
    const std::string known = hint(*computer);
    EXPECT_NE(known.find(name(*human)), std::string::npos);
    EXPECT_EQ(known.find(name(*third)), std::string::npos);
    human->setContactsByID({computer->getID()});
    // Now the Forge knows a native and nobody else, which leaves its hint with nothing to tell.
    computer->setContactsByID({natives.getID()});
    diplomacy().refresh();
    // The row is looked up again after refresh() rather than through the pointer taken before it.
    EXPECT_EQ(diplomacy().getContactsList()->getItem(std::to_string(computer->getID()))->getHint(), nullptr);
}

TEST_F(DiplomacyPanelTest, TwoContactsOfTheSameFactionAreBothListedSideBySide) {
    Player& twin = addPlayer("Bastion");
    Player& forge = addPlayer("Forge");
    // Four contacts share two faction names, so rows keyed or merged by name would come to two
    // instead of four.
    human->setContactsByID({third->getID(), computer->getID(), twin.getID(), forge.getID()});
    open();
    const std::vector<std::string> rows = rowNames(*diplomacy().getContactsList());
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> bastions(rows.begin(), rows.begin() + 2);
    // Both names are equal, so the sort puts these two rows first but settles no order between
    // them; the test accepts either.
    EXPECT_THAT(bastions, testing::UnorderedElementsAre(std::to_string(third->getID()), std::to_string(twin.getID())));
}

TEST_F(DiplomacyPanelTest, WorldChangesRefreshOnlyAShownPanel) {
    open();
    ASSERT_EQ(diplomacy().getContactsList()->getItemCount(), 2u);
    diplomacy().setVisible(false, true);
    // The list shrinks to one while the panel is hidden. Two rows after both messages therefore
    // prove that neither caused a refresh, and one row after open() proves that showing did.
    human->setContactsByID({computer->getID()});
    world->sendMessage(tarsune::world::WorldMessage::DIPLOMACY_CHANGED, &human->getDiplomacy());
    world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_EQ(diplomacy().getContactsList()->getItemCount(), 2u);
    open();
    EXPECT_EQ(diplomacy().getContactsList()->getItemCount(), 1u);
    human->setContactsByID({computer->getID(), third->getID()});
    world->sendMessage(tarsune::world::WorldMessage::DIPLOMACY_CHANGED, &human->getDiplomacy());
    EXPECT_EQ(diplomacy().getContactsList()->getItemCount(), 2u);
    // Each message gets its own change of the count, from 1 to 2 and then from 2 to 0, so one
    // cannot pass on the strength of the other's refresh.
    human->setContactsByID({});
    world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_EQ(diplomacy().getContactsList()->getItemCount(), 0u);
}

TEST_F(DiplomacyPanelTest, ARowGreetsItsPlayerOrQueuesTheGreetingBehindAnOpenDialogue) {
    open();
    diplomacy().getContactsList()->setSelectedItem(std::to_string(computer->getID()), true);
    EXPECT_TRUE(dialogue().isVisible());
    EXPECT_EQ(dialogue().getPartner(), computer);
    // Nothing was open before, so the greeting is shown at once and does not pass through the
    // queue.
    EXPECT_EQ(dialogue().getQueuedActionCount(), 0u);
    // The greeting follows the standing: neutral.
    const std::string greeting = dialogue().getMessageField()->getText().toString();
    EXPECT_NE(greeting.find("What's the job"), std::string::npos) << greeting;

    // Another row while that dialogue is open waits, and the dialogue comes
    // to the front all the same.
    diplomacy().bringToFront();
    diplomacy().getContactsList()->setSelectedItem(std::to_string(third->getID()), true);
    EXPECT_EQ(dialogue().getPartner(), computer);
    EXPECT_EQ(dialogue().getQueuedActionCount(), 1u);
    EXPECT_GT(indexOf(dialogue()), indexOf(diplomacy()));
    dialogue().reset();
    frames(20);

    // The close button, bound to Escape and Space without modifiers, hides
    // the contacts.
    using Keys = std::vector<std::pair<int, std::vector<int>>>;
    // Each pair holds a key and its modifiers; 32 is the space character, and an empty vector
    // means no modifiers.
    EXPECT_EQ(diplomacy().getCloseButton()->getKeys(), (Keys{{orvek::input::Key::ESCAPE, {}}, {32, {}}}));
    EXPECT_EQ(dialogue().getCloseButton()->getKeys(), (Keys{{orvek::input::Key::ESCAPE, {}}, {32, {}}}));
    // The activation is sent to the button directly, so the key bindings are covered by the
    // comparison above and not by this step.
    diplomacy().getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(diplomacy().isVisible());
}

} // namespace

namespace {

// The player's own faction lists every category, as each contact's row lists
// those it has a grade in: an economy (or any score) still at 0 keeps its
// row, saying that there is no grade yet, rather than leaving a gap that
// the contacts' rows do not have.
TEST_F(DiplomacyPanelTest, TheOwnFactionHasARowForEveryCategoryEvenBeforeItsFirstScore) {
    meet(*human, *computer);
    // Each series gets a single entry and the total is their sum. For the first case that is 0 +
    // 10 + 8 + 1 = 19. Diplomacy is fixed at 1, so it never counts as a category without a score.
    const auto scores = [](Player& player, double economy, double military, double research) {
        tarsune::world::Statistics::Record record;
        record.economyScores = {economy};
        record.militaryScores = {military};
        record.researchScores = {research};
        record.diplomacyScores = {1.0};
        record.totalScores = {economy + military + research + 1.0};
        player.getStatistics().apply(record);
    };
    // The order is part of the expectation, as each search below starts behind the category found
    // before it.
    const std::vector<std::string> categories = {text("GUI/Military"), text("GUI/Economy"), text("GUI/Research"),
                                                 text("GUI/Diplomacy")};
    const struct {
        const char* name;
        double economy;
        double research;
        // This counts the general text for a missing grade only. An economy at 0 has a text of its
        // own, so the first case expects 0 here, and the second expects 1 for its research.
        unsigned int withoutGrade;
        bool withoutBuildings;
    } cases[] = {
        {"no building yet", 0.0, 8.0, 0, true},
        {"no building and no technology yet", 0.0, 0.0, 1, true},
        {"a score in every category", 40.0, 8.0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scores(*human, c.economy, 10.0, c.research);
        // The contacts keep scores above 0 in each case, so their rows must show an economy grade
        // whatever the controlled player lacks.
        scores(*computer, 30.0, 10.0, 8.0);
        scores(*third, 30.0, 10.0, 8.0);
        diplomacy().setVisible(false, true);
        open();
        const std::string own = diplomacy().getControllerField()->getText().toString();
        std::size_t at = 0;
        for (const std::string& category : categories) {
            const std::size_t found = own.find(category, at);
            EXPECT_NE(found, std::string::npos) << category << " in " << own;
            // A category that is not found leaves the position where it was, so the remaining ones
            // are still searched for and reported separately.
            at = found == std::string::npos ? at : found + category.size();
        }
        std::size_t none = 0;
        for (std::size_t found = own.find(text("GUI/NoGrade")); found != std::string::npos;
             found = own.find(text("GUI/NoGrade"), found + 1)) {
            ++none;
        }
        EXPECT_EQ(none, c.withoutGrade) << own;
        // An economy without a grade says why: the cities have no buildings.
        EXPECT_EQ(own.find(text("GUI/NoEconomyGrade")) != std::string::npos, c.withoutBuildings) << own;
        // A contact's row lists the categories it has a grade in, as before.
        EXPECT_NE(row(*computer).find(text("GUI/Economy")), std::string::npos) << row(*computer);
        EXPECT_EQ(row(*computer).find(text("GUI/NoGrade")), std::string::npos) << row(*computer);
    }
}

} // namespace
