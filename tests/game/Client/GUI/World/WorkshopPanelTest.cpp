// The unit workshop of a game the world library generated, in the real
// client GUI: making, copying, renaming and deleting designs, the parts the
// drop lists offer, the designs record sent on hiding, and the preview.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/regex.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Formatter.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/DropList.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/TextBox.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/Client/Scene/Unit/Unit.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "game/Core/RegEx.h"
#include "game/World/ArmorType.h"
#include "game/World/DeviceType.h"
#include "game/World/Sorter.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponBranches.h"
#include "game/World/WeaponType.h"
#include "game/World/WeaponTypeManager.h"
#include "tests/game/Client/GUI/World/StrategicPanelsTesting.h"
#include "tests/support/Found.h"

namespace {

using orvek::core::Vector;
using strategicpanelstesting::str;
using strategicpanelstesting::u16;
using tarsune::client::gui::world::WorkshopPanel;
using tarsune::core::Command;
using tarsune::world::UnitDesign;

class WorkshopPanelTest : public strategicpanelstesting::StrategicPanelsTest {
protected:
    void SetUp() override {
        StrategicPanelsTest::SetUp();
        panel = hud->getWorkshopPanel();
        ASSERT_NE(panel, nullptr);
        // Every case starts from a player without designs.
        world().getSorter().clearUnitDesigns();
        for (UnitDesign* design : designs().getAll()) {
            designs().remove(design->getName(), true);
        }
        panel->getDesignsList()->setSelectedItemID(-1, false);
        panel->refresh();
    }
    void TearDown() override {
        panel->setVisible(false, true);
        for (tarsune::world::Technology* technology : granted) {
            player().removeTechnology(*technology);
        }
        shell->frames(2);
        received();
    }

    tarsune::world::UnitDesignManager& designs() const { return player().getUnitDesignManager(); }

    void press(orvek::gui::Button& button) { button.sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr); }

    // The player owns every technology until the case ends.
    void grantAll() {
        for (tarsune::world::Technology* technology : world().getTechnologyManager().getAll()) {
            if (player().getTechnologies().count(technology) == 0) {
                player().addTechnology(*technology);
                granted.push_back(technology);
            }
        }
    }

    // Picks the drop list's row of that name as a player does.
    static void pick(orvek::gui::DropList& list, const std::string& name) {
        list.setSelectedItem(name, true);
    }

    static std::vector<std::string> rowNames(const orvek::gui::DropList& list) {
        std::vector<std::string> names;
        for (const orvek::gui::AbstractListItem* item : list.getItems()) {
            names.push_back(item->getName());
        }
        return names;
    }

    UnitDesign& selected() const { return testsupport::found(panel->getSelectedDesign(), "the selected design"); }

    WorkshopPanel* panel = nullptr;
    std::vector<tarsune::world::Technology*> granted;
};

TEST_F(WorkshopPanelTest, NewMakesTheTrooperThenNumberedCopies) {
    EXPECT_EQ(panel->getSelectedDesign(), nullptr);
    EXPECT_FALSE(panel->getDeleteButton()->isEnabled());
    EXPECT_FALSE(panel->getClassDropList()->isEnabled());
    EXPECT_EQ(panel->getClassDropList()->getItemCount(), 0u);
    press(*panel->getNewButton());
    ASSERT_EQ(designs().getCount(), 1u);
    UnitDesign& first = selected();
    EXPECT_EQ(first.getUnitType()->getName(), "Trooper0");
    // The file's weapon has no trooper branch: the first weapon listed for
    // the class replaces it.
    const std::vector<std::string> weapons = rowNames(*panel->getWeaponDropList());
    ASSERT_FALSE(weapons.empty());
    EXPECT_EQ(first.getWeaponType()->getName(), weapons.front());
    EXPECT_NE(first.getWeaponType()->getBranches().contains("Trooper"), nullptr);
    EXPECT_EQ(first.getName(), first.toString() + "#1");
    EXPECT_TRUE(panel->getDeleteButton()->isEnabled());
    EXPECT_TRUE(panel->getNameBox()->isVisible());
    EXPECT_EQ(panel->getNameBox()->getCaption(), first.getDisplayName());
    EXPECT_EQ(panel->getClassDropList()->getSelectedItem()->getName(), "Trooper0");

    // New with a design selected copies its parts under a display name of
    // its own: the copied name and the lowest free number from 2 on.
    press(*panel->getNewButton());
    ASSERT_EQ(designs().getCount(), 2u);
    UnitDesign& copy = selected();
    EXPECT_NE(&copy, &first);
    const std::string shown = first.getDisplayName();
    EXPECT_EQ(copy.getDisplayName(), shown + " 2");
    EXPECT_EQ(copy.toString(), shown + " 2" + first.toString());
    EXPECT_EQ(copy.getName(), copy.toString() + "#1");
    press(*panel->getNewButton());
    EXPECT_EQ(selected().getDisplayName(), shown + " 3");
    EXPECT_EQ(panel->getDesignsList()->getItemCount(), 3u);
    std::set<std::string> rows;
    for (const UnitDesign* design : designs().getAll()) {
        EXPECT_TRUE(rows.insert(design->getDisplayName()).second) << "two rows read " << design->getDisplayName();
    }
}

// A name that holds the characters design names keep for themselves, or that
// fills the 64 characters, still gives a copy a name the player may type.
TEST_F(WorkshopPanelTest, NewNamesACopyOfALongOrMarkedNameWithinTheNameRules) {
    const struct {
        std::string name;
        std::string copied;
    } cases[] = {
        {"Red-Guard", "RedGuard 2"},
        {std::string(64, 'x'), std::string(62, 'x') + " 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        press(*panel->getNewButton());
        selected().setDisplayName(c.name);
        panel->refresh();
        press(*panel->getNewButton());
        EXPECT_EQ(selected().getDisplayName(), c.copied);
        EXPECT_TRUE(boost::regex_match(selected().getDisplayName(), tarsune::core::RegEx::UNIT_NAME));
    }
}

// A design's name is its player's text: its production row's caption and
// hint show it as written, never as a style or a line break.
TEST_F(WorkshopPanelTest, ADesignsNameIsShownAsWrittenInItsProductionRow) {
    press(*panel->getNewButton());
    UnitDesign& design = selected();
    const std::string name = "<style color='Red' size='40'/>Brute<br/>Two";
    design.setDisplayName(name);
    const tarsune::client::gui::GUIFactory& factory = hud->getCityHUD()->getClientFactory();
    std::unique_ptr<tarsune::client::gui::ProductionListItem> row(factory.createListItem(design, nullptr, -1));
    ASSERT_NE(row, nullptr);
    const auto* hint = dynamic_cast<const orvek::gui::Label*>(row->getHint());
    ASSERT_NE(hint, nullptr);
    const orvek::video::Text& shown = hint->getCaption();
    ASSERT_FALSE(shown.empty());
    std::string first;
    for (const auto& item : shown.getLines().front()) {
        first += item->toString();
    }
    EXPECT_EQ(first, name);
    // The properties and stats follow on lines of their own.
    EXPECT_GE(shown.getLines().size(), 2u) << shown.toString();
}

// A design whose weapon reaches farther than the next tile says so in its
// row: the Long Rifle squad does not read as a dearer Rifle Squad.
TEST_F(WorkshopPanelTest, ADesignsRowShowsItsReachWhereItIsMoreThanOne) {
    const tarsune::client::gui::GUIFactory& factory = hud->getCityHUD()->getClientFactory();
    const struct {
        const char* spec;
        unsigned int reach;
    } cases[] = {{"-Trooper0+Rifle+None+Best", 1}, {"-Trooper0+Sniper0+None+Best", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        UnitDesign design(world(), c.spec);
        ASSERT_NE(design.getWeaponType(), nullptr);
        ASSERT_EQ(design.getWeaponType()->getRangeMax(), c.reach);
        std::unique_ptr<tarsune::client::gui::ProductionListItem> row(factory.createListItem(design, nullptr, -1));
        ASSERT_NE(row, nullptr);
        const std::string caption = row->getCenterLabel()->getCaption().toString();
        const std::string reach =
            (orvek::core::Formatter(shell->text("GUI/DesignReach")) % c.reach).str();
        EXPECT_EQ(caption.find(reach) != std::string::npos, c.reach > 1) << caption;
        EXPECT_EQ(caption.find(design.getDisplayName()), 0u) << caption;
    }
    // The two rows in the open workshop, for a look.
    grantAll();
    for (const auto& c : cases) {
        auto* design = new UnitDesign(world(), c.spec);
        design->setName(std::string(c.spec) + "#1");
        designs().set(design);
    }
    panel->setVisible(true, true);
    ASSERT_TRUE(shell->runUntil([this] { return panel->getBlendFactor() >= 1.0; }, std::chrono::seconds(20), 16));
    EXPECT_EQ(panel->getDesignsList()->getItemCount(), 2u);
    shell->screenshot("WorkshopReach");
}

TEST_F(WorkshopPanelTest, ANewNameRenamesToTheLowestFreeNumberAndBadNamesAreRefused) {
    press(*panel->getNewButton());
    press(*panel->getNewButton());
    UnitDesign& copy = selected();
    // The parts' text form, without the copy's own display name.
    const std::string parts = copy.toString().substr(copy.toString().rfind('-'));
    orvek::gui::TextBox& box = *panel->getNameBox();
    box.setCaption(orvek::video::Text::fromPlainText("Vanguard"));
    box.sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
    EXPECT_EQ(copy.getDisplayName(), "Vanguard");
    // A text form of its own: number 1 again.
    EXPECT_EQ(copy.getName(), "Vanguard" + parts + "#1");
    EXPECT_EQ(panel->getDesignsList()->getSelectedItem()->getName(), copy.getName());
    for (const std::string& bad : {std::string("Bad#Name"), std::string("Red-Guard"), std::string("A+B"),
                                   std::string(65, 'x')}) {
        box.setCaption(orvek::video::Text::fromPlainText(bad));
        box.sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
        EXPECT_EQ(copy.getDisplayName(), "Vanguard") << bad;
        EXPECT_EQ(copy.getName(), "Vanguard" + parts + "#1") << bad;
        EXPECT_EQ(box.getCaption(), "Vanguard") << bad;
    }
    // Back to the plain name: the lowest number that is free again is 2.
    box.setCaption(orvek::video::Text::fromPlainText(""));
    box.sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
    EXPECT_EQ(copy.getName(), parts + "#2");
}

TEST_F(WorkshopPanelTest, AClassThatCannotCarryTheWeaponTakesTheFirstWeaponListed) {
    grantAll();
    press(*panel->getNewButton());
    UnitDesign& design = selected();
    const std::string weapon = design.getWeaponType()->getName();
    // A class the weapon has no branch for, and one that can carry a weapon.
    std::string other;
    for (const orvek::gui::AbstractListItem* row : panel->getClassDropList()->getItems()) {
        const tarsune::world::UnitType& type = world().getUnitTypeManager().get(row->getName());
        if (design.getWeaponType()->getBranches().contains(type.getCategoryName()) == nullptr) {
            other = row->getName();
            break;
        }
    }
    ASSERT_FALSE(other.empty());
    pick(*panel->getClassDropList(), other);
    EXPECT_EQ(design.getUnitType()->getName(), other);
    const std::vector<std::string> weapons = rowNames(*panel->getWeaponDropList());
    if (weapons.empty()) {
        EXPECT_EQ(design.getWeaponType()->getName(), weapon);
    } else {
        EXPECT_EQ(design.getWeaponType()->getName(), weapons.front());
        EXPECT_NE(design.getWeaponType()->getBranches().contains(design.getUnitType()->getCategoryName()), nullptr);
    }
    for (const std::string& name : weapons) {
        EXPECT_NE(world().getWeaponTypeManager().get(name).getBranches().contains(
                      design.getUnitType()->getCategoryName()),
                  nullptr)
            << name;
    }
    EXPECT_EQ(design.getName(), design.toString() + "#1");
    // The armour and device lists set their parts too.
    const std::vector<std::string> armors = rowNames(*panel->getArmorDropList());
    ASSERT_FALSE(armors.empty());
    pick(*panel->getArmorDropList(), armors.back());
    EXPECT_EQ(design.getArmorType()->getName(), armors.back());
    const std::vector<std::string> devices = rowNames(*panel->getDeviceDropList());
    ASSERT_FALSE(devices.empty());
    pick(*panel->getDeviceDropList(), devices.back());
    EXPECT_EQ(design.getDeviceType()->getName(), devices.back());
    EXPECT_EQ(design.getName(), design.toString() + "#1");
}

TEST_F(WorkshopPanelTest, DeletingSelectsTheNextRowOrTheFirstAndTheLastLeavesNone) {
    press(*panel->getNewButton());
    press(*panel->getNewButton());
    press(*panel->getNewButton());
    orvek::gui::List& list = *panel->getDesignsList();
    ASSERT_EQ(list.getItemCount(), 3u);
    // The player names all three alike, so that they share a text form and
    // its numbers.
    for (UnitDesign* design : designs().getAll()) {
        list.setSelectedItem(design->getName(), true);
        panel->getNameBox()->setCaption(orvek::video::Text::fromPlainText("Guard"));
        panel->getNameBox()->sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
    }
    const UnitDesign* firstRow = designs().contains(list.getItem(0u)->getName());
    const UnitDesign* lastRow = designs().contains(list.getItem(2u)->getName());
    // The middle row: the one after it is selected (and takes the number
    // that became free).
    list.setSelectedItemID(1, true);
    press(*panel->getDeleteButton());
    ASSERT_EQ(list.getItemCount(), 2u);
    EXPECT_EQ(panel->getSelectedDesign(), lastRow);
    EXPECT_EQ(lastRow->getName(), lastRow->toString() + "#2");
    // The last row: the first is selected.
    list.setSelectedItemID(1, true);
    press(*panel->getDeleteButton());
    ASSERT_EQ(list.getItemCount(), 1u);
    EXPECT_EQ(panel->getSelectedDesign(), firstRow);
    // The only design: nothing is left to select.
    press(*panel->getDeleteButton());
    EXPECT_EQ(designs().getCount(), 0u);
    EXPECT_EQ(list.getSelectedItemID(), -1);
    EXPECT_FALSE(panel->getDeleteButton()->isEnabled());
    EXPECT_FALSE(panel->getWeaponDropList()->isEnabled());
    EXPECT_FALSE(panel->getNameBox()->isVisible());
    EXPECT_FALSE(panel->getStatsLabel()->isVisible());
}

TEST_F(WorkshopPanelTest, HidingSendsEveryDesignByteForByteEvenUnchangedAndUnlisted) {
    press(*panel->getNewButton());
    UnitDesign& shown = selected();
    shown.setDisplayName("Scout");
    // A design of parts the player may not use yet: not listed, still sent.
    auto* hidden = new UnitDesign(world(), "-Tank2+Cannon+None+None");
    hidden->setName("-Tank2+Cannon+None+None#1");
    ASSERT_FALSE(hidden->getRequirements().isSatisfied(player()));
    designs().set(hidden);
    panel->setVisible(true, true);
    shell->frames(5);
    EXPECT_EQ(panel->getDesignsList()->getItemCount(), 1u);
    // The record of the designs as they stand (the command that hiding
    // performs puts new ones in their place).
    std::string expected;
    expected += static_cast<char>(10);
    expected += static_cast<char>(player().getID());
    expected += u16(2);
    for (const UnitDesign* design : designs().getAll()) {
        expected += str(design == &shown ? "Scout" : "") + str(design->getUnitType()->getName()) +
                    str(design->getWeaponType()->getName()) + str(design->getDeviceType()->getName()) +
                    str(design->getArmorType()->getName());
    }
    panel->setVisible(false, true);
    std::vector<strategicpanelstesting::Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::RECORDS);
    EXPECT_EQ(sent[0].payload, expected);
    // Shown and hidden without a change: the same record again.
    panel->setVisible(true, true);
    panel->setVisible(false, true);
    sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, expected);
}

// What the panel changes while open is its working copy: the client's world
// takes the edited designs only through the command hiding performs, after
// the world's check, as every command the client applies; a set the command
// cannot carry leaves the designs as they were when the panel opened, and
// nothing is sent.
TEST_F(WorkshopPanelTest, TheWorldTakesTheEditedDesignsOnlyThroughTheCommandAndKeepsItsOwnOnARefusal) {
    press(*panel->getNewButton());
    selected().setDisplayName("Scout");
    panel->refresh();
    panel->setVisible(true, true);
    shell->frames(2);
    received();
    const auto names = [this] {
        std::vector<std::string> shown;
        for (const UnitDesign* design : designs().getAll()) {
            shown.push_back(design->getDisplayName());
        }
        return shown;
    };
    ASSERT_EQ(names(), std::vector<std::string>{"Scout"});

    // Renamed, copied, and the copy deleted again: the world takes the set.
    panel->getNameBox()->setCaption(orvek::video::Text::fromPlainText("Ranger"));
    panel->getNameBox()->sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
    press(*panel->getNewButton());
    press(*panel->getNewButton());
    press(*panel->getDeleteButton());
    ASSERT_EQ(designs().getCount(), 2u);
    panel->setVisible(false, true);
    std::vector<strategicpanelstesting::Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::RECORDS);
    std::vector<std::string> taken = names();
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::string>{"Ranger", "Ranger 2"}));

    // A name longer than any command's text: nothing goes, and the world
    // keeps the designs it had when the panel opened.
    panel->setVisible(true, true);
    shell->frames(2);
    received();
    press(*panel->getDeleteButton());
    selected().setDisplayName(std::string(300, 'x'));
    panel->refresh();
    panel->setVisible(false, true);
    EXPECT_TRUE(received().empty());
    taken = names();
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::string>{"Ranger", "Ranger 2"}));
}

TEST_F(WorkshopPanelTest, ShowingSelectsTheFirstDesignAndDrawsItsPreview) {
    press(*panel->getNewButton());
    panel->getDesignsList()->setSelectedItemID(-1, false);
    panel->setVisible(true, true);
    panel->bringToFront();
    EXPECT_EQ(panel->getDesignsList()->getSelectedItemID(), 0);
    ASSERT_NE(panel->getScene(), nullptr);
    EXPECT_NE(panel->getScene()->getUnit(), nullptr);
    settleScreens();
    panel->setBlendFactor(1.0);
    shell->frames(30);
    shell->screenshot("Workshop");
    shell->gui->render();
    orvek::video::Video& video = *shell->video;
    video.getDisplay()->getFBO().bind();
    const Vector size = video.getDisplay()->getResolution();
    const std::vector<unsigned char> pixels = video.getRenderer()->getPixels(size);
    video.getRenderer()->setFBO(nullptr);
    // The preview is a picture, not one flat colour.
    const orvek::gui::Image& preview = *panel->getPreviewImage();
    const Vector origin = preview.getAbsolutePosition();
    const Vector extent = preview.getStoredDimension();
    std::set<int> colours;
    for (int j = 1; j < 16; ++j) {
        for (int i = 1; i < 16; ++i) {
            const auto x = static_cast<std::size_t>(origin.getX() + extent.getX() * static_cast<float>(i) / 16.0f);
            const auto y = static_cast<std::size_t>(origin.getY() + extent.getY() * static_cast<float>(j) / 16.0f);
            const std::size_t at = (y * static_cast<std::size_t>(size.getX()) + x) * 3;
            colours.insert((pixels[at] / 16) * 256 + (pixels[at + 1] / 16) * 16 + pixels[at + 2] / 16);
        }
    }
    EXPECT_GT(colours.size(), 8u);
    // The picture stays inside its field.
    const Vector room = preview.getParent()->getStoredDimension();
    EXPECT_LE(preview.getPosition().getX() + extent.getX(), room.getX());
    EXPECT_LE(preview.getPosition().getY() + extent.getY(), room.getY());

    // The same design without a weapon: the preview shows the squad's
    // trooper with empty hands, neither the rifle nor its mount.
    const std::vector<std::string> weapons = rowNames(*panel->getWeaponDropList());
    ASSERT_NE(std::find(weapons.begin(), weapons.end(), "None"), weapons.end());
    panel->getWeaponDropList()->setSelectedItem("None", true);
    ASSERT_EQ(selected().getWeaponType()->getName(), "None");
    const tarsune::client::scene::unit::Unit* unarmed = panel->getScene()->getUnit();
    ASSERT_NE(unarmed, nullptr);
    EXPECT_TRUE(unarmed->getWeapons().empty());
    EXPECT_FALSE(unarmed->getModel().isBoneShown("Weapon"));
    shell->screenshot("WorkshopNoWeapon");
}

} // namespace
