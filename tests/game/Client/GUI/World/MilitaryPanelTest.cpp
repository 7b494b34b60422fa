// The military panel and the compendium over the real world library: the
// sort keys, the two-way selection with the map HUD, the refit rule, and the
// compendium's categories and entries.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Label.h"
#include "engine/Video/String.h"
#include "engine/Video/StringStyle.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/RefitPanel.h"
#include "game/Client/GUI/World/MilitaryPanel.h"
#include "game/World/City.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Player.h"
#include "game/World/UnitSpec.h"
#include "game/World/Unit.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using tarsune::client::gui::world::CompendiumPanel;
using tarsune::client::gui::world::MilitaryPanel;
using tarsune::world::Unit;

// Gives the caption of a component's hint, or an empty string if there is no hint or it is not a
// Label. A cast of a null pointer yields null, so one check covers both.
std::string hintOf(const orvek::gui::Component& component) {
    const auto* hint = dynamic_cast<const orvek::gui::Label*>(component.getHint());
    return hint != nullptr ? hint->getCaption().toString() : std::string();
}

// The tests build units for the human player, show the panel and compare unit names, so that a
// failure reads as a list of names. The helpers read the list and the map HUD afresh at each call,
// which lets a test compare both sides after every change.
class MilitaryPanelTest : public worldmodestesting::WorldModesTest {
protected:
    MilitaryPanel& panel() const { return *hud().getMilitaryPanel(); }

    // The name and health are set after the unit has been added. When an open panel has to notice
    // a new unit, the test sends a world message itself.
    Unit& unit(const std::string& type, int x, int y, const std::string& name, double health = 1.0) {
        Unit& added = addUnit(type, x, y, *human);
        added.setName(name);
        added.setHealth(health);
        return added;
    }

    std::vector<std::string> rows() const {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < panel().getUnitList()->getItemCount(); ++i) {
            // A row's name is its unit's id in decimal, so it has to be turned back into a number
            // for the lookup. A row named otherwise would make stoul throw.
            const std::string id = panel().getUnitList()->getItem(i)->getName();
            names.push_back(world->getUnitManager().get(std::stoul(id)).getName());
        }
        return names;
    }

    std::vector<std::string> selectedRows() const {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < panel().getUnitList()->getItemCount(); ++i) {
            // The selected ids are positions in the list, not unit ids. Walking the rows gives the
            // names in list order, whatever the order in which they were selected.
            if (panel().getUnitList()->getSelectedItemsIDs().count(i) != 0) {
                names.push_back(world->getUnitManager().get(std::stoul(panel().getUnitList()->getItem(i)->getName())).getName());
            }
        }
        return names;
    }

    std::vector<std::string> mapSelection() const {
        std::vector<std::string> names;
        // Keeps the order of the map HUD's own selection, which need not be that of the rows.
        for (const Unit* selected : hud().getMapHUD()->getSelectedUnits()) {
            names.push_back(selected->getName());
        }
        return names;
    }
};

TEST_F(MilitaryPanelTest, SortKeysAscendAndDescend) {
    unit("Rover", 1, 1, "Alpha", 0.5);
    unit("Rover", 1, 2, "Bravo", 1.0);
    unit("Rover", 1, 3, "Charlie", 0.5);
    // One unit of another type, with a health that falls between the two values of the Rovers.
    unit("Glider", 1, 4, "Delta", 0.8);
    panel().setVisible(true, true);
    panel().getSortList()->setSelectedItem("Design", true);
    const std::vector<std::string> design = rows();
    ASSERT_EQ(design.size(), 4u);
    // Rovers keep their name order within the design order.
    std::vector<std::string> rovers;
    // Where the Glider stands among the designs is left open, so it is filtered out and only the
    // order of the Rovers is tested.
    for (const std::string& name : design) {
        if (name != "Delta") {
            rovers.push_back(name);
        }
    }
    EXPECT_EQ(rovers, std::vector<std::string>({"Alpha", "Bravo", "Charlie"}));
    // The values are 1.0, 0.8 and twice 0.5, which puts Bravo first and Delta second. Alpha and
    // Charlie tie and come out turned round, Charlie before Alpha.
    panel().getSortList()->setSelectedItem("Health", true);
    // Largest first; equal values in the reverse of their design order.
    EXPECT_EQ(rows(), std::vector<std::string>({"Bravo", "Delta", "Charlie", "Alpha"}));
    panel().getSortList()->setSelectedItem("Class", true);
    // For these units the class order equals the design order. It also shows that the reversed
    // ties of the health order do not carry over into the next sort.
    EXPECT_EQ(rows(), design);
}

TEST_F(MilitaryPanelTest, ListAndMapSelectionMirrorEachOther) {
    Unit& a = unit("Rover", 1, 1, "Alpha");
    unit("Rover", 1, 2, "Bravo");
    Unit& c = unit("Rover", 1, 3, "Charlie");
    panel().setVisible(true, true);
    auto& map = *hud().getMapHUD();
    // Bravo, the row in between, is left out, so the list has to mark separate rows and not just a
    // range.
    map.setSelection(tarsune::client::gui::world::map::MapHUD::Units{&a, &c}, false, true);
    EXPECT_EQ(selectedRows(), std::vector<std::string>({"Alpha", "Charlie"}));
    // The row is picked by its unit's id as text. The choice replaces the whole former selection,
    // on the map as well as in the list.
    panel().getUnitList()->setSelectedItem(orvek::core::toString(c.getID()), true);
    EXPECT_EQ(mapSelection(), std::vector<std::string>({"Charlie"}));
    EXPECT_EQ(selectedRows(), std::vector<std::string>({"Charlie"}));
    // A double press takes every unit of the category.
    panel().getUnitList()->sendMessage(orvek::gui::MessageType::DOUBLE_PRESSED, nullptr);
    // Only Charlie was selected before the double press. The sizes alone are compared, so the
    // order in which the units are taken is left open.
    EXPECT_EQ(mapSelection().size(), 3u);
    EXPECT_EQ(selectedRows().size(), 3u);
}

TEST_F(MilitaryPanelTest, TheRefitButtonNeedsAMovableUnitInACity) {
    Unit& out = unit("Rover", 1, 1, "Out");
    // The city belongs to the computer while the unit in it is the human's, so the button's rule
    // asks for a city but not for an own one.
    tarsune::world::City& city = addCity(4, 4, *computer);
    Unit& in = unit("Rover", 4, 4, "In");
    // Without these checks the disabled button further down could be due to the unit's place
    // instead of its spent movement.
    ASSERT_EQ(in.getTerritory(), city.getTerritory());
    ASSERT_EQ(in.getTerritory()->getCity(), &city);
    panel().setVisible(true, true);
    auto& map = *hud().getMapHUD();
    map.setSelection(&out, false, true);
    EXPECT_FALSE(panel().getRefitButton()->isEnabled());
    // Changed before the unit is selected, because the button is judged when the selection
    // changes.
    in.setMovement(0.0);
    map.setSelection(&in, false, true);
    EXPECT_FALSE(panel().getRefitButton()->isEnabled());
    // The unit's movement comes back with the next turn.
    in.setMovement(2.0);
    // The selection stays the same while the movement changes, so this message is what makes the
    // panel judge the button again. The check after it shows that the refresh keeps the selection.
    world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    ASSERT_EQ(mapSelection(), std::vector<std::string>({"In"}));
    ASSERT_TRUE(panel().getRefitButton()->isEnabled());
    panel().getRefitButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    // The refit panel belongs to the map HUD, so the result of the press is looked up there.
    EXPECT_TRUE(map.getRefitPanel()->isVisible());
}

// Players with factions that have icons.
class MilitaryRowTest : public MilitaryPanelTest {
protected:
    // SetUp finds both factions in the faction manager right after the base set-up, so their files
    // have to be written in this hook and not later in SetUp.
    void writeMoreContent() override {
        MilitaryPanelTest::writeMoreContent();
        writeGame("Factions/Concord.xml", "<faction color=\"Blue\" icon=\"GUI/Bullet\"/>");
        writeGame("Factions/Forge.xml", "<faction color=\"Red\" icon=\"GUI/Bullet\"/>");
    }
    void SetUp() override {
        MilitaryPanelTest::SetUp();
        language->set("Factions/Concord", "Concord");
        language->set("Factions/Forge", "Forge");
        // Both players need a faction, because a row's caption starts with the icon of the unit's
        // owner and the test also builds a row for the computer's unit.
        human->setFaction(&world->getFactionManager().get("Concord"));
        computer->setFaction(&world->getFactionManager().get("Forge"));
    }
};

TEST_F(MilitaryRowTest, EachRowIsTheFactorysUnitRowGreyWhenTheUnitCannotMove) {
    Unit& ready = unit("Rover", 1, 1, "Alpha");
    Unit& spent = unit("Rover", 1, 2, "Bravo");
    spent.setMovement(0.0);
    panel().setVisible(true, true);
    const tarsune::client::gui::GUIFactory& factory = hud().getCityHUD()->getClientFactory();
    // The grey is taken from a small piece of markup with the same style, so the test holds no
    // colour values of its own.
    orvek::video::Text greyText("<style color='Gray'/>x");
    greyText.parse(*video);
    // The first item of the first parsed line is the string x, which carries the style. The cast
    // is to a reference, so it would throw if the item were of another type.
    const orvek::core::Color grey =
        dynamic_cast<const orvek::video::String&>(greyText.getLines().front().front()).getStyle().getColor();
    const struct {
        Unit* unit;
        bool grey;
    } cases[] = {{&ready, false}, {&spent, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit->getName());
        const orvek::gui::AbstractListItem* item =
            panel().getUnitList()->getItem(orvek::core::toString(c.unit->getID()));
        const auto* row = dynamic_cast<const tarsune::client::gui::ProductionListItem*>(item);
        ASSERT_NE(row, nullptr);
        // The owner's faction icon, the name and the stats, grey all through
        // for a unit that cannot move.
        const std::string caption = row->getCenterLabel()->getCaption().toString();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. What follows the line break is left open.
        EXPECT_EQ(caption.rfind("<icon texture='GUI/Bullet'/> " + c.unit->getName() + "<br/>", 0), 0u) << caption;
        // Guards against a caption without any visible string, for which the loops below would
        // check nothing and still pass.
        bool named = false;
        for (const orvek::video::Text::Line& line : row->getCenterLabel()->getCaption().getLines()) {
            for (const auto& item : line) {
                const auto* piece = dynamic_cast<const orvek::video::String*>(item.get());
                // Items that are not strings, such as icons, and empty strings have no text colour
                // to judge and are passed over.
                if (piece != nullptr && !piece->toString().empty()) {
                    named = true;
                    // Compares both ways: each string of the spent unit must be grey, and no
                    // string of the ready one may be.
                    EXPECT_EQ(piece->getStyle().getColor() == grey, c.grey) << piece->toString();
                }
            }
        }
        EXPECT_TRUE(named);
        // The type's, weapon's and device's icons and the status on the right.
        EXPECT_NE(row->getIcon1(), nullptr);
        ASSERT_NE(row->getRightLabel(), nullptr);
        const std::string status = row->getRightLabel()->getCaption().toString();
        EXPECT_NE(status.find("texture='" + c.unit->getStatusTexture() + "'"), std::string::npos) << status;
        EXPECT_GT(row->getRightLabel()->getDimension().getX(), 0.0f);
        EXPECT_LE(row->getRightLabel()->getDimension().getY(), 20.0f);
        // The same row the army panel shows.
        std::unique_ptr<tarsune::client::gui::ProductionListItem> same(factory.createListItem(*c.unit));
        // A row made afresh from the unit has the same caption and hint, so the panel adds nothing
        // of its own to them.
        EXPECT_EQ(same->getCenterLabel()->getCaption().toString(), caption);
        EXPECT_FALSE(hintOf(*row).empty());
        EXPECT_EQ(hintOf(*same), hintOf(*row));
    }
    // Another player's unit: its hint is told for its owner.
    Unit& foreign = addUnit("Rover", 2, 2, *computer);
    // The test owns the row it gets from the factory and never puts it into a list, so the
    // unique_ptr deletes it.
    std::unique_ptr<tarsune::client::gui::ProductionListItem> row(factory.createListItem(foreign));
    EXPECT_FALSE(hintOf(*row).empty());
    // Both factions use the same icon, so this shows that a foreign unit's row has an owner's
    // icon, but not whose it is.
    EXPECT_EQ(row->getCenterLabel()->getCaption().toString().rfind("<icon texture='GUI/Bullet'/> ", 0), 0u);
}

// The count of rows tells when the panel reads the world: on being shown and on world messages
// while visible, but not while hidden.
TEST_F(MilitaryPanelTest, AHiddenPanelDoesNotFollowTheWorld) {
    unit("Rover", 1, 1, "Alpha");
    panel().setVisible(true, true);
    EXPECT_EQ(rows().size(), 1u);
    panel().setVisible(false, true);
    unit("Rover", 1, 2, "Bravo");
    world->sendMessage(tarsune::world::WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_EQ(rows().size(), 1u);
    panel().setVisible(true, true);
    // Bravo was added while the panel was hidden and turns up now without a further message, so
    // showing the panel rebuilds the list.
    EXPECT_EQ(rows().size(), 2u);
    unit("Rover", 1, 3, "Charlie");
    // The message carries no unit, so the panel has to look through the world's units to find
    // Charlie.
    world->sendMessage(tarsune::world::WorldMessage::UNIT_CREATED, nullptr);
    EXPECT_EQ(rows().size(), 3u);
}

// The tests open a category and an entry by name and then read the lists, the info markup and the
// picture. Some change language texts first and call selectEntry again, which makes the panel
// build its entries from the new texts.
class CompendiumPanelTest : public worldmodestesting::WorldModesTest {
protected:
    CompendiumPanel& panel() const { return *hud().getCompendiumPanel(); }

    // These are the entries' internal names, not the display names by which the list is ordered.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < panel().getEntryList()->getItemCount(); ++i) {
            names.push_back(panel().getEntryList()->getItem(i)->getName());
        }
        return names;
    }
};

TEST_F(CompendiumPanelTest, SelectEntryOpensTheCategoryAndTheEntry) {
    EXPECT_FALSE(panel().isVisible());
    panel().selectEntry("Units", "Rover");
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().getCategoryList()->getSelectedItem()->getName(), "Units");
    // An id of -1 means that nothing is selected, so this has to hold before the selected item is
    // used.
    ASSERT_GE(panel().getEntryList()->getSelectedItemID(), 0);
    EXPECT_EQ(panel().getEntryList()->getSelectedItem()->getName(), "Rover");
    ASSERT_NE(panel().getSelectedEntity(), nullptr);
    EXPECT_EQ(panel().getSelectedEntity()->getName(), "Rover");

    // An empty entry name opens the category with its help.
    panel().selectEntry("Technologies", "");
    // Rover was selected a moment ago, so the -1 also shows that changing the category drops the
    // entry.
    EXPECT_EQ(panel().getEntryList()->getSelectedItemID(), -1);
    EXPECT_NE(panel().getInfoMarkup().find(language->get("GUI/TechnologiesHelp")), std::string::npos);
    EXPECT_EQ(panel().getPictureName(), "Reports/ResearchComplete/Technology");

    // An unknown entry selects nothing and clears the text.
    panel().selectEntry("Units", "Nothing");
    EXPECT_EQ(panel().getEntryList()->getSelectedItemID(), -1);
    // An unknown name differs from an empty one here: the category's help is not shown either.
    EXPECT_EQ(panel().getInfoMarkup(), "");
}

TEST_F(CompendiumPanelTest, EntriesAreOrderedByDisplayNameBytes) {
    // The display names are set before the list is built. In byte order 'Z' (90) comes before 'r'
    // (114), so Zephyr precedes rover, while an order blind to case would turn them round.
    language->set("Units/Rover", "rover");
    language->set("Units/Glider", "Zephyr");
    // Two units now share a display name. Skiff stays in the list and Glider is dropped.
    language->set("Units/Skiff", "Zephyr");
    panel().selectEntry("Units", "");
    const std::vector<std::string> names = entries();
    // Capitals before small letters, and one entry for the shared name.
    const auto zephyr = std::find(names.begin(), names.end(), "Skiff");
    const auto rover = std::find(names.begin(), names.end(), "Rover");
    ASSERT_NE(zephyr, names.end());
    ASSERT_NE(rover, names.end());
    // Both iterators point into the same vector, so the comparison is one of positions. They were
    // checked against the end first, since a missing name would otherwise count as last.
    EXPECT_LT(zephyr, rover);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Glider"), 0);
}

TEST_F(CompendiumPanelTest, TheTimelineAndTheTips) {
    panel().selectEntry("Timeline", "");
    const unsigned int count = std::stoul(language->get("Timeline/Count"));
    EXPECT_EQ(entries().size(), count);
    // With a count of 0 the category still opens and shows its help, only without entries.
    language->set("Timeline/Count", "0");
    panel().selectEntry("Timeline", "");
    EXPECT_TRUE(entries().empty());
    EXPECT_NE(panel().getInfoMarkup().find(language->get("GUI/TimelineHelp")), std::string::npos);
    // A count that is not a number gives an empty list, and no exception reaches the caller.
    language->set("Timeline/Count", "many");
    panel().selectEntry("Timeline", "");
    EXPECT_TRUE(entries().empty());

    // Tip 3 takes the name of tip 7, so the two share one entry. The entry kept is 7, which can
    // still be selected and shows its own description.
    language->set("Tips/3Name", language->get("Tips/7Name"));
    panel().selectEntry("Tips", "7");
    const std::vector<std::string> tips = entries();
    EXPECT_EQ(tips.size(), 24u);
    EXPECT_EQ(std::count(tips.begin(), tips.end(), "3"), 0);
    EXPECT_NE(panel().getInfoMarkup().find(language->get("Tips/7Description")), std::string::npos);
}

TEST_F(CompendiumPanelTest, ClosingKeepsTheCategoryButNotTheEntry) {
    panel().selectEntry("Units", "Rover");
    // Closes the panel by way of its button while Rover is still selected, so the last check shows
    // that the entry is really forgotten.
    panel().getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(panel().isVisible());
    panel().setVisible(true, true);
    EXPECT_EQ(panel().getCategoryList()->getSelectedItem()->getName(), "Units");
    EXPECT_EQ(panel().getEntryList()->getSelectedItemID(), -1);
}

} // namespace
