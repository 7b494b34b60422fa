/*
 * Checks the marked-up texts that a unit gives for its attributes, rank, orders, status and the
 * modifiers of a fight. Its players are at war and the first is the controlled one, which decides
 * whose status icons are shown. Short words are set under the language keys, so the expected
 * strings show markup and numbers exactly. The last test stands apart: it reads the shipped
 * language files and looks for keys that events refer to.
 */
#include <set>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Order.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

// Modifier lines wrap their number in green for a gain or red for a loss and then go back to the
// default colour, so later text is not tinted.
const std::string GREEN_STYLE = "<style color='Green'/>";
const std::string RED_STYLE = "<style color='Red'/>";
const std::string DEFAULT_STYLE = "<style color='Default'/>";

// Two players at war on a generated 8 x 6 server map whose controlled player
// is the first; units of the types below, with texts of their own.
class UnitTextsTest : public tarsune::testing::MapTest {
protected:
    // The types and armours are written before the worlds are loaded, and the language texts are
    // set after that.
    void SetUp() override {
        MapTest::SetUp();
        // The attribute NoEnemyRetaliation sets Striker apart from Guard and changes the texts of
        // both sides in a fight.
        writeGame("Units/Striker.xml",
                  "<unit category=\"Trooper\" field=\"Land\" movement=\"2\" power=\"4\" sight=\"3\" upkeep=\"1.5\">"
                  "<attributes><attribute name=\"NoEnemyRetaliation\"/></attributes>"
                  "<orders><order name=\"Move\"/></orders></unit>");
        writeGame("Units/Guard.xml", "<unit category=\"Trooper\" field=\"Land\" movement=\"1\" power=\"2\" sight=\"1\" "
                                     "upkeep=\"1\"><orders><order name=\"Move\"/></orders></unit>");
        // The three armours cover a gain of half the power, a loss of a quarter, and with Paint a
        // gain of a tenth of a percent, which is too small to be shown.
        writeGame("Armors/Mail.xml", "<armor><modifiers><modifier><effects><powerMultiplier add=\"0.5\"/>"
                                     "</effects></modifier></modifiers></armor>");
        writeGame("Armors/Rags.xml", "<armor><modifiers><modifier><effects><powerMultiplier add=\"-0.25\"/>"
                                     "</effects></modifier></modifiers></armor>");
        writeGame("Armors/Paint.xml", "<armor><modifiers><modifier><effects><powerMultiplier add=\"0.001\"/>"
                                      "</effects></modifier></modifiers></armor>");
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        // The texts with numbered places keep the order of the arguments visible: %1%=%2% turns a
        // name and a value into a line such as Mail=+50, apart from the colours.
        for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"GUI/UpkeepHint", "Upkeep"},
                 {"GUI/SightHint", "Sight"},
                 {"GUI/MovementHint", "Movement"},
                 {"GUI/HealthHint", "Health"},
                 {"GUI/PowerHint", "Power"},
                 {"GUI/RankHint", "%1%/%2% +%3%"},
                 {"GUI/EntityPowerModifier", "%1%=%2%"},
                 {"GUI/EntityBaseDamageModifier", "%1%=%2%"},
                 {"GUI/NoEnemyRetaliation", "NER"},
                 {"GUI/NoGainFromArmor", "no armor"},
                 {"GUI/NoGainFromWeapon", "no weapon"},
                 {"GUI/Flanking", "Flank"},
                 {"GUI/Rank", "Rank"},
                 {"GUI/Targets", "targets"},
                 {"Ranks/Rank0", "Recruit"},
                 {"Ranks/Rank9", "Legend"},
                 {"Orders/Move", "Move"},
                 {"Orders/Idle", "Idle"},
                 {"Orders/Automatize", "Auto"},
                 {"Orders/ImproveClosestCity", "Improve"},
                 {"Units/Striker", "Striker"},
                 {"Units/Guard", "Guard"},
                 {"Armors/Mail", "Mail"},
                 {"Armors/MailProperties", "Sturdy"},
                 {"Armors/Rags", "Rags"},
                 {"Armors/RagsProperties", "Torn"},
                 {"Armors/Paint", "Paint"},
                 {"Armors/PaintProperties", "Shiny"},
             }) {
            language->set(key, text);
        }
        ada = new Player(*world, "Ada", "");
        bo = new Player(*world, "Bo", "");
        world->getPlayerManager().add(ada);
        world->getPlayerManager().add(bo);
        // War is entered from both sides, since each player has a diplomacy of its own.
        ada->getDiplomacy().enterWar(*bo);
        bo->getDiplomacy().enterWar(*ada);
        // The first player added has ID 0, so units of ada are the controlled player's own and
        // those of bo are foreign.
        world->setControllerID(0);
    }

    // Weapon and device are None, so the armour is the only part that can add a modifier line.
    Unit& makeUnit(Player& owner, Territory& place, const std::string& type, const std::string& armor) {
        const tarsune::world::UnitSpec spec(*world, world->getUnitTypeManager().get(type),
                                            world->getWeaponTypeManager().get("None"),
                                            world->getDeviceTypeManager().get("None"),
                                            world->getArmorTypeManager().get(armor));
        auto* unit = new Unit(*world, spec, place, owner);
        world->getUnitManager().add(unit);
        return *unit;
    }

    Player* ada = nullptr;
    Player* bo = nullptr;
};

// Movement shows what is left and the full value, 1.5 of 2, while sight and upkeep show a single
// number. Power keeps one decimal even for a whole number.
TEST_F(UnitTextsTest, AttributeTextsShowTheUnitsValues) {
    Unit& unit = makeUnit(*ada, tile(*world, 2, 2), "Striker", "None");
    unit.setMovement(1.5);
    EXPECT_EQ(unit.getUpkeepString(), "<hint>Upkeep</hint><icon texture='Attributes/Upkeep'/> 1.5<hint/>");
    EXPECT_EQ(unit.getSightString(), "<hint>Sight</hint><icon texture='Attributes/Sight'/> 3<hint/>");
    EXPECT_EQ(unit.getMovementString(), "<hint>Movement</hint><icon texture='Attributes/Movement'/> 1.5 / 2<hint/>");
    EXPECT_EQ(unit.getPowerString(), "<hint>Power</hint><icon texture='Attributes/Power'/> 4.0<hint/>");

    const struct {
        double health;
        std::string shown;
    } healths[] = {{1.0, "100%"}, {0.999, "99%"}, {0.5, "50%"}, {0.0, "0%"}};
    // Health is cut down to whole percent and not rounded: 0.999 reads 99%, so 100% appears only
    // at full health.
    for (const auto& c : healths) {
        unit.setHealth(c.health);
        EXPECT_EQ(unit.getHealthString(), "<hint>Health</hint><icon texture='Attributes/Health'/> " + c.shown + "<hint/>")
            << c.health;
    }

    // Ranks count from 0 inside and from 1 in the texts, so rank 0 reads as 1 of 10. The long form
    // replaces the number by the name of the rank, and the highest rank turns the icon yellow.
    EXPECT_EQ(unit.getRankString(), "<hint>1/10 +10</hint><icon texture='Attributes/Rank'/>  1<hint/>");
    EXPECT_EQ(unit.getRankStringLong(), "<hint>1/10 +10</hint><icon texture='Attributes/Rank'/>  Recruit<hint/>");
    unit.setRank(Unit::RANK_MAX);
    EXPECT_EQ(unit.getRankString(), "<hint>10/10 +10</hint><icon texture='Attributes/Rank' color='Yellow'/>  10<hint/>");
    EXPECT_EQ(unit.getRankStringLong(),
              "<hint>10/10 +10</hint><icon texture='Attributes/Rank' color='Yellow'/>  Legend<hint/>");

    EXPECT_EQ(unit.getLocationString(), unit.getName() + " " + tile(*world, 2, 2).getCoordinatesString());
}

// Events name a unit that goes by its type's name by that name's key, so
// that each reader shows it in the language it reads; a name of its own is
// carried as written.
TEST_F(UnitTextsTest, EventsNameAUnitByItsTypesKeyUntilItHasANameOfItsOwn) {
    // getName() gives the translated word, getEventName() the key behind it. Setting an empty name
    // takes the unit's own name away again, and the key returns.
    Unit& unit = makeUnit(*ada, tile(*world, 2, 2), "Striker", "None");
    EXPECT_EQ(unit.getName(), "Striker");
    EXPECT_EQ(unit.getEventName(), "Units/Striker");
    unit.setName("Rex");
    EXPECT_EQ(unit.getEventName(), "Rex");
    unit.setName("");
    EXPECT_EQ(unit.getEventName(), "Units/Striker");

    // The title of a unit's own events carries the same.
    unit.sufferBasePowerDamage(0.5, "GUI/Feature", "", nullptr, false);
    // Looks through the events for the one that the damage caused. The list may hold null entries,
    // which have to be skipped before the type is read.
    const tarsune::world::Event* damaged = nullptr;
    for (const tarsune::world::Event* event : world->getEventManager().getItems()) {
        if (event != nullptr && event->getType() == tarsune::world::Event::UnitDamagedByOther) {
            damaged = event;
        }
    }
    // These are assertions, not expectations, because the lines below read through the pointer and
    // the first string.
    ASSERT_NE(damaged, nullptr);
    ASSERT_FALSE(damaged->getStrings().empty());
    const std::string& title = damaged->getStrings()[0];
    EXPECT_EQ(title, unit.getType()->getIconTag(16) + " Units/Striker");
}

TEST_F(UnitTextsTest, StatusTellsTheOrderOrWhatTheUnitDoesWithout) {
    Territory& here = tile(*world, 2, 2);
    Territory& there = tile(*world, 5, 3);
    Unit& unit = makeUnit(*ada, here, "Striker", "None");
    unit.setMovement(1.0);
    // With an order the status names it, adding the coordinates only when the target is another
    // territory. Without one it depends on automatization, and with a home set as well the unit is
    // shown as improving a city.
    const struct {
        const char* order;
        Territory* target;
        bool automatized;
        Territory* home;
        std::string status;
        std::string texture;
    } cases[] = {
        {nullptr, nullptr, false, nullptr, "Idle", "Orders/Idle"},
        {nullptr, nullptr, true, nullptr, "Auto", "Orders/Automatize"},
        {nullptr, nullptr, true, &there, "Improve", "Orders/ImproveClosestCity"},
        {"Move", &here, false, nullptr, "Move", "Orders/Move"},
        {"Move", &there, false, nullptr, "Move " + there.getCoordinatesString(), "Orders/Move"},
    };
    for (const auto& c : cases) {
        // Every round sets order, target, automatization and home anew, so nothing is left from
        // the case before. The last case stays in force after the loop, and the checks below build
        // on its move to the other territory.
        unit.setOrder(c.order == nullptr ? nullptr : unit.getType()->getOrderByName(c.order), false);
        unit.setTarget(c.target, false);
        unit.setAutomatized(c.automatized);
        unit.setHome(c.home);
        EXPECT_EQ(unit.getStatusString(), c.status) << c.status;
        EXPECT_EQ(unit.getStatusTexture(), c.texture) << c.status;
    }
    // Moving on to another territory, in grey once it cannot move any more.
    EXPECT_EQ(unit.getStatusIcon(), "<style color='Default'/>" + there.getCoordinatesString() +
                                        " <icon texture='Orders/Move' color='Default'/>");
    // Without movement left the same status gets a grey style in front, and the icon text turns
    // grey too.
    unit.setMovement(0.0);
    EXPECT_EQ(unit.getStatusString(), "<style color='Gray'/>Move " + there.getCoordinatesString());
    EXPECT_EQ(unit.getStatusIcon(), "<style color='Gray'/>" + there.getCoordinatesString() +
                                        " <icon texture='Orders/Move' color='Gray'/>");
    // The task text carries the unit's name, its place and the order, and stays free of the grey
    // style even though the unit cannot move.
    EXPECT_EQ(unit.getTaskString(), unit.getName() + " " + here.getCoordinatesString() + ": Move " +
                                        there.getCoordinatesString());
}

TEST_F(UnitTextsTest, AForeignUnitsStatusIconShowsOnlyToSpectators) {
    // The unit belongs to bo while ada is controlled. Once ada is defeated the controlled player
    // only watches, and the same call returns an icon. The unit has movement left, so the colour
    // is the default and not grey.
    Unit& foreign = makeUnit(*bo, tile(*world, 4, 4), "Guard", "None");
    foreign.setMovement(1.0);
    EXPECT_EQ(foreign.getStatusIcon(), "");
    ada->setDefeated(true);
    EXPECT_EQ(foreign.getStatusIcon(), "<style color='Default'/><icon texture='Orders/Idle' color='Default'/>");
}

TEST_F(UnitTextsTest, ModifierLinesShowWhatChangesThePower) {
    Territory& front = tile(*world, 2, 2);
    Territory& back = tile(*world, 3, 2);
    Unit& guard = makeUnit(*bo, back, "Guard", "Mail");
    Unit& worn = makeUnit(*bo, back, "Guard", "Rags");
    Unit& painted = makeUnit(*bo, back, "Guard", "Paint");
    // A modifier is shown as a signed whole percentage: 0.5 reads +50 and -0.25 reads -25. The
    // gain of 0.001 comes to 0.1 percent, which would read as zero, so the whole line is dropped.
    EXPECT_EQ(guard.getModifierString(*guard.getArmorType(), nullptr), "Mail=" + GREEN_STYLE + "+50" + DEFAULT_STYLE);
    EXPECT_EQ(worn.getModifierString(*worn.getArmorType(), nullptr), "Rags=" + RED_STYLE + "-25" + DEFAULT_STYLE);
    EXPECT_EQ(painted.getModifierString(*painted.getArmorType(), nullptr), "");
    EXPECT_EQ(guard.getModifierString(0.0, "GUI/Flanking"), "");
    // 25.5 percent is shown as 26. Unlike the health text, this one rounds.
    EXPECT_EQ(guard.getModifierString(0.255, "GUI/Flanking"), "Flank=" + GREEN_STYLE + "+26" + DEFAULT_STYLE);
    EXPECT_EQ(guard.getModifierString(-0.5, "GUI/Rank"), "Rank=" + RED_STYLE + "-50" + DEFAULT_STYLE);

    // A defender of rank 0 without flanks: its armour line alone.
    Unit& striker = makeUnit(*ada, front, "Striker", "Mail");
    // Keeps the battle state for the comparison below: asking for texts about a fight must leave
    // both units in the state they were in.
    const unsigned int before = guard.getBattleState();
    EXPECT_EQ(guard.getDefendingProperties(nullptr), "Mail=" + GREEN_STYLE + "+50" + DEFAULT_STYLE);
    // Against an attacker that suffers no retaliation its weapon is of no use,
    // and the attacker gains nothing from its own armour.
    EXPECT_EQ(guard.getDefendingProperties(&striker), "Mail=" + GREEN_STYLE + "+50" + DEFAULT_STYLE + "<br/>no weapon");
    // The striker wears Mail as well, but its +50 line is missing and replaced by the note about
    // armour.
    EXPECT_EQ(striker.getAttackingProperties(&guard), "NER<br/>no armor");
    EXPECT_EQ(guard.getBattleState(), before);
    EXPECT_EQ(striker.getBattleState(), Unit::NO_BATTLE);
    // With no armour, rank 0 and no flanks nothing is left to report, so the text is empty and has
    // no stray line break.
    Unit& plain = makeUnit(*bo, back, "Guard", "None");
    EXPECT_EQ(plain.getDefendingProperties(nullptr), "");
    // A higher rank adds its line.
    plain.setRank(2);
    // Each rank counts 10 percent, so rank 2 gives +20; this is the +10 that the rank hint names.
    EXPECT_EQ(plain.getDefendingProperties(nullptr), "Rank=" + GREEN_STYLE + "+20" + DEFAULT_STYLE);
}

TEST_F(UnitTextsTest, AttackingATerritoryCountsItsTargets) {
    Territory& front = tile(*world, 2, 2);
    Territory& back = tile(*world, 3, 2);
    // A Guard in spite of the variable's name, so the notes about missing retaliation stay out of
    // the text.
    Unit& striker = makeUnit(*ada, front, "Guard", "None");
    makeUnit(*bo, back, "Guard", "None");
    // A single target brings no line. With three, each one beyond the first adds 100 percent: (3 -
    // 1) x 100 = 200.
    EXPECT_EQ(striker.getAttackingProperties(back), "");
    makeUnit(*bo, back, "Guard", "None");
    makeUnit(*bo, back, "Guard", "None");
    EXPECT_EQ(striker.getAttackingProperties(back), "3 targets=" + GREEN_STYLE + "+200" + DEFAULT_STYLE);
}

// The sources that unit and city events name are keys of the shipped GUI
// table, in every language.
TEST(UnitEventTexts, EventSourcesAreInTheShippedLanguageTables) {
    // Each language is checked on its own, so a key that one table lacks is reported with the
    // language it is missing from.
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        boost::property_tree::ptree table;
        // Reads the files in the source tree, so this test needs that tree at hand when it runs. A
        // file that is missing or not well formed makes read_xml throw, which fails the test.
        boost::property_tree::read_xml(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/" + language +
                                           "/GUI.xml",
                                       table);
        std::set<std::string> names;
        for (const auto& entry : table.get_child("language")) {
            // The parser also lists comments and attributes as children, so anything that is not
            // an entry is passed over. An entry without a name would throw in the line below.
            if (entry.first == "entry") {
                names.insert(entry.second.get<std::string>("<xmlattr>.name"));
            }
        }
        // The names are stored without the GUI/ that stands before them in the code, as in
        // GUI/Feature. The set folds repeated names together, so a count of 1 means present, not
        // unique.
        for (const char* key : {"Feature", "City", "RazeOrder"}) {
            EXPECT_EQ(names.count(key), 1u) << key;
        }
    }
}

} // namespace
