/*
 * Exercises World's add and print calls on server worlds loaded from data folders, and checks the
 * results through the managers, the recorded world messages, the log and standard output. One
 * fixture writes a small data set by hand, so that missing and hidden definitions can be provoked;
 * the other copies the repository's data to check the full tables. Data files have to be in place
 * before the load, and territories have to exist before units are placed on them. An added unit
 * goes to the tile of the first unit its player owns, so the tests control the order in which
 * units are created.
 */
#include "game/World/World.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Logger.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationType.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Sorter.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldMessage.h"
#include "tests/support/Exceptions.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MapTesting.h"
#include "tests/game/World/OperationTesting.h"

namespace {

using tarsune::world::Operation;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;
using tarsune::world::UnitSpec;
using tarsune::world::WorldMessage;

// Matches by substring, so a case can give just the telling part of a message and ignore what the
// logger puts before it. An empty part would match every line, which is why the caller treats an
// empty warning separately.
bool hasLineWith(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Cuts at each newline and keeps empty lines, but a newline at the very end adds no extra entry:
// "a\n\nb\n" gives "a", "" and "b". The line counts checked on captured output rely on this.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// A server world of the medium size (8 by 6) whose data defines four rows of
// the "all" unit table (the colonizer, the armoured sniper trooper, the
// converting aircraft and the bug) and none of the others, three technologies
// (one hidden) and three operation types (one hidden). Ada owns a trooper on
// tile (2, 1), then one on (5, 4); Bo owns nothing.
class WorldDebugTest : public tarsune::testing::WorldFolderTest {
protected:
    // Only writes files and makes no world, so a test can still add or remove definitions before
    // it calls loadDebugWorld.
    void SetUp() override {
        WorldFolderTest::SetUp();
        writeDefaultParts();
        // A weapon fits only the unit categories it has a branch for here. This one lists no
        // Creature branch, and the bug is paired with its own weapon below.
        writeGame("Weapons/None.xml", "<weapon category=\"None\"><branches>"
                                      "<branch unitCategory=\"Trooper\" icon=\"Weapons/None\"/>"
                                      "<branch unitCategory=\"Colonizer\" icon=\"Weapons/None\"/>"
                                      "<branch unitCategory=\"Aircraft\" icon=\"Weapons/None\"/>"
                                      "</branches></weapon>");
        writeGame("Weapons/Sniper0.xml", "<weapon category=\"Automatic\"><branches>"
                                         "<branch unitCategory=\"Trooper\" icon=\"Weapons/Sniper0\"/>"
                                         "</branches></weapon>");
        writeGame("Weapons/Automatic2.xml", "<weapon category=\"Automatic\"><branches>"
                                            "<branch unitCategory=\"Aircraft\" icon=\"Weapons/Automatic2\"/>"
                                            "</branches></weapon>");
        writeGame("Weapons/Bug0.xml", "<weapon category=\"Automatic\"><branches>"
                                      "<branch unitCategory=\"Creature\" icon=\"Weapons/Bug0\"/>"
                                      "</branches></weapon>");
        writeGame("Armors/Armor0.xml", "<armor/>");
        writeGame("Devices/ConvertNative.xml", "<device/>");
        writeGame("Units/Colonizer.xml", unitText("Colonizer", ""));
        writeGame("Units/Aircraft2.xml", unitText("Aircraft", "field=\"Air\""));
        writeGame("Units/Bug0.xml", unitText("Creature", ""));
        writeGame("Factions/Pilgrims.xml", "<faction color=\"Red\"/>");
        writeGame("Technologies/Optics.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"0\"/>");
        writeGame("Technologies/Genetics.xml", "<technology category=\"Biology\" reward=\"Unit\" tier=\"0\"/>");
        writeGame("Technologies/Secret.xml",
                  "<technology category=\"Physics\" reward=\"Unit\" tier=\"0\" hidden=\"true\"/>");
    }

    // The hidden type is written in both modes. With visible false the type table is therefore not
    // empty but holds nothing that "all" may give out, which is the situation NothingToAddSaysWhy
    // needs.
    void writeOperations(bool visible) {
        writeGame("Operations/Vault.xml", tarsune::testing::operationText("Shield", "hidden=\"true\""));
        if (visible) {
            writeGame("Operations/Scan.xml", tarsune::testing::operationText("Satellite"));
            writeGame("Operations/Pod.xml", tarsune::testing::operationText("ColonyPod"));
        }
    }

    // Builds the world in the order its parts depend on each other: definition files, world, load,
    // territories, players, units. Ada is added before Bo, so Bo is the "player 1" of the warnings
    // and his block comes second in the printed resources.
    void loadDebugWorld(bool visibleOperations = true) {
        writeOperations(visibleOperations);
        makeWorld(true);
        load();
        world->getGenerator().generateTerritories();
        ada = addPlayer("Ada", "Pilgrims");
        bo = addPlayer("Bo", "");
        // Created before the trooper on (5, 4), so it has the lower ID and leads Ada's unit list.
        // Its tile is the one where added units are expected.
        first = addUnit("-Trooper0+None+None+None", tile(2, 1), *ada);
        addUnit("-Trooper0+None+None+None", tile(5, 4), *ada);
        // The log outlives a reload within one test, so the messages of the previous case are
        // dropped here. It is registered last, after the setup's own units, so that a test counts
        // only what it causes itself.
        log.clear();
        world->addReceiver(&log);
    }

    // The returned pointer is a handle for later checks; the player is handed to the manager and
    // nothing in the fixture deletes it. An empty faction name is allowed and gives a player
    // without a faction, as Bo is.
    Player* addPlayer(const std::string& name, const std::string& faction) {
        auto* made = new Player(*world, name, faction);
        world->getPlayerManager().add(made);
        return made;
    }

    Unit* addUnit(const std::string& spec, Territory& territory, Player& owner) {
        auto* unit = new Unit(*world, world->getUnitSpecManager().get(spec), territory, owner);
        world->getUnitManager().add(unit);
        return unit;
    }

    // Takes whole tile coordinates counted from zero: on the 8 by 6 map x runs from 0 to 7 and y
    // from 0 to 5, so (7, 5) is the far corner.
    Territory& tile(int x, int y) {
        return world->getTerritoryManager().getByCoordinates(
            orvek::core::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f));
    }

    // The unit spec names of the player's units, in ID order.
    std::vector<std::string> specsOf(const Player& player) const {
        std::vector<std::string> names;
        for (const Unit* unit : player.getUnits()) {
            names.push_back(unit->getSpec().getName());
        }
        return names;
    }

    // Walks the whole operation table, since it is shared by all players, and keeps the entries of
    // this one. Slots can be empty, hence the null check before the owner is read. Names come in
    // slot order, which is the order of creation here.
    std::vector<std::string> operationsOf(const Player& player) const {
        std::vector<std::string> names;
        for (const Operation* operation : world->getOperationManager().getItems()) {
            if (operation != nullptr && operation->getPlayer() == &player) {
                names.push_back(operation->getType().getName());
            }
        }
        return names;
    }

    // Returns a set because the tests care about which technologies are held, not about the order
    // in which they were given.
    std::set<std::string> technologiesOf(const Player& player) const {
        std::set<std::string> names;
        for (const auto* technology : player.getTechnologies()) {
            names.insert(technology->getName());
        }
        return names;
    }

    // These three are set anew by each loadDebugWorld. A pointer copied from them before a reload
    // must not be used after it.
    Player* ada = nullptr;
    Player* bo = nullptr;
    Unit* first = nullptr;
    tarsune::testing::MessageLog log;
};

// A spec name is a dash and four parts joined by plus signs, with the unit type first, the weapon
// second and the armour last. The string lives as long as the program, so a case table may keep
// its c_str().
const std::string TROOPER = "-Trooper0+None+None+None";

// Runs one add per case and compares everything it may touch: the return value, Ada's units,
// operations and technologies, Bo's holdings, the messages and the log.
TEST_F(WorldDebugTest, AddByCategoryAndName) {
    struct Case {
        const char* category;
        const char* name;
        bool result;
        std::vector<std::string> units;      // Ada's new units, by spec
        std::vector<std::string> operations; // Ada's new operations, by type
        std::set<std::string> technologies;  // Ada's technologies afterwards
        const char* warning;                 // a part of the log's warning, or empty
    };
    // Names are compared exactly, so "genetics" misses "Genetics". For technologies "all" includes
    // the hidden one, while for operations it leaves the hidden one out. Unit with "all" is not in
    // this table because it throws on this data set; it has its own test below.
    const std::vector<Case> cases = {
        {"Technology", "Genetics", true, {}, {}, {"Genetics"}, ""},
        {"Technology", "Secret", true, {}, {}, {"Secret"}, ""},
        {"Technology", "all", true, {}, {}, {"Genetics", "Optics", "Secret"}, ""},
        {"Technology", "Alchemy", false, {}, {}, {}, "Technology \"Alchemy\" does not exist"},
        {"Technology", "genetics", false, {}, {}, {}, "\"genetics\" does not exist"},
        {"Unit", "-Trooper0+Sniper0+None+Armor0", true, {"-Trooper0+Sniper0+None+Armor0"}, {}, {}, ""},
        {"Unit", "-Bug0+Bug0+None+None", true, {"-Bug0+Bug0+None+None"}, {}, {}, ""},
        // Unit type names are no spec names.
        {"Unit", "Trooper0", false, {}, {}, {}, "Unit spec \"Trooper0\" does not exist"},
        {"Unit", "-Former+None+None+None", false, {}, {}, {}, "\"-Former+None+None+None\" does not exist"},
        {"Operation", "Scan", true, {}, {"Scan"}, {}, ""},
        // A hidden type is still given by its name.
        {"Operation", "Vault", true, {}, {"Vault"}, {}, ""},
        {"Operation", "all", true, {}, {"Pod", "Scan"}, {}, ""},
        {"Operation", "Nuke", false, {}, {}, {}, "Operation type \"Nuke\" does not exist"},
        // Categories are compared exactly.
        {"unit", "all", false, {}, {}, {}, "Nothing to add under \"unit\""},
        {"Technologies", "all", false, {}, {}, {}, "Nothing to add under \"Technologies\""},
        {"", "", false, {}, {}, {}, "Nothing to add under \"\""},
    };
    bool firstCase = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.name);
        // Every case starts from a fresh folder and world.
        if (!firstCase) {
            // The framework has already run SetUp for the first case, so only the later ones tear
            // down and set up again by hand.
            TearDown();
            SetUp();
        }
        firstCase = false;
        loadDebugWorld();
        // Both baselines are taken after the load, so the fixture's two units and whatever the
        // load logged are not counted as results of the add.
        const std::size_t unitSlots = world->getUnitManager().getItems().size();
        const std::size_t logged = logLines().size();

        EXPECT_EQ(world->add(c.category, c.name, *ada), c.result);

        std::vector<std::string> units = specsOf(*ada);
        // Guards the erase below, which would run past the end with fewer than two units. The list
        // is in ID order, so the fixture's two troopers come first and the rest are the new units.
        ASSERT_GE(units.size(), 2u);
        units.erase(units.begin(), units.begin() + 2);
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(operationsOf(*ada), c.operations);
        EXPECT_EQ(technologiesOf(*ada), c.technologies);
        // Nothing goes to anyone else.
        EXPECT_TRUE(specsOf(*bo).empty());
        EXPECT_TRUE(operationsOf(*bo).empty());
        EXPECT_TRUE(technologiesOf(*bo).empty());
        // Each new entity is announced once, in the table.
        EXPECT_EQ(log.count(WorldMessage::UNIT_CREATED), c.units.size());
        EXPECT_EQ(log.count(WorldMessage::OPERATION_CREATED), c.operations.size());
        EXPECT_EQ(world->getUnitManager().getItems().size(), unitSlots + c.units.size());
        // Skips the fixture's two troopers, one by pointer and the other by its spec, and expects
        // all the others on (2, 1) and not on (5, 4). A case that added a plain trooper would slip
        // past this check, so none does.
        for (const Unit* unit : ada->getUnits()) {
            if (unit != first && unit->getSpec().getName() != TROOPER) {
                EXPECT_EQ(unit->getTerritory(), first->getTerritory());
            }
        }
        const std::vector<std::string> all = logLines();
        const std::vector<std::string> lines(all.begin() + static_cast<long>(logged), all.end());
        // An empty warning demands that the add logged no warning whatsoever. Otherwise one new
        // line with the given text is enough.
        if (std::string(c.warning).empty()) {
            EXPECT_FALSE(hasLineWith(lines, ": Warning: "));
        } else {
            EXPECT_TRUE(hasLineWith(lines, c.warning));
        }
    }
}

// The fixture defines the first row of the table and not the second: the
// colonizer is placed, then the lookup of the former throws, and what was
// placed stays.
TEST_F(WorldDebugTest, AllUnitsStopAtTheFirstRowTheDataLacks) {
    // The steps below make the oldest unit in the table Bo's and leave Ada with the trooper on (5,
    // 4) as her first. This separates "first unit of the player" from "first unit in the table": a
    // colonizer on (7, 5) would mean the owner was ignored, and one on (2, 1) that the order was.
    loadDebugWorld();
    // A unit that another player owns comes earlier in the table.
    world->getUnitManager().remove(first->getID(), true);
    addUnit(TROOPER, tile(7, 5), *bo);
    first = addUnit(TROOPER, tile(2, 1), *ada);
    // Confirms the arrangement before the add. Without it, the tile check further down could not
    // tell which unit was chosen.
    ASSERT_EQ(ada->getUnits().front()->getTerritory(), &tile(5, 4));
    // Drops the messages of the removal and the two replacements, so that the single message
    // expected below is the colonizer's.
    log.clear();

    const std::string message = testsupport::thrownMessage([&] { world->add("Unit", "all", *ada); });
    EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
    EXPECT_NE(message.find("Former"), std::string::npos) << message;

    // Both checks must stop the test on failure: the entry is read and cast to a unit next, and
    // the cast is valid only for a message that carries one.
    ASSERT_EQ(log.types.size(), 1u);
    ASSERT_EQ(log.types[0], WorldMessage::UNIT_CREATED);
    const auto* unit = static_cast<const Unit*>(log.data[0]);
    EXPECT_EQ(unit->getSpec().getName(), "-Colonizer+None+None+None");
    EXPECT_EQ(unit->getPlayer(), ada);
    EXPECT_EQ(unit->getTerritory(), &tile(5, 4));
    // Bo's trooper took the slot the removed unit left; the colonizer follows.
    EXPECT_EQ(unit->getID(), 3u);
    EXPECT_EQ(world->getUnitManager().contains(3), unit);
}

// Shows that "all" returns true even when it gives out nothing, while a single named unit that
// cannot be placed returns false. The unknown spec name shows the order of the checks: the name is
// reported as missing although Bo has no tile either.
TEST_F(WorldDebugTest, NothingToAddSaysWhy) {
    loadDebugWorld(false);
    struct Case {
        const char* category;
        const char* name;
        bool result;
        const char* warning;
    };
    // Bo owns no unit: there is no tile to place one on.
    for (const Case& c : std::vector<Case>{
             {"Unit", "all", true, "player 1 owns no unit on the map"},
             {"Unit", TROOPER.c_str(), false, "player 1 owns no unit on the map"},
             {"Unit", "-Nothing+None+None+None", false, "\"-Nothing+None+None+None\" does not exist"},
             {"Operation", "all", true, "no operation type that is not hidden"},
         }) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.name);
        // All cases share one world, since none of them changes it; only the recorded messages
        // need clearing.
        log.clear();
        EXPECT_EQ(world->add(c.category, c.name, *bo), c.result);
        EXPECT_TRUE(log.types.empty());
        EXPECT_TRUE(specsOf(*bo).empty());
        EXPECT_TRUE(operationsOf(*bo).empty());
        EXPECT_TRUE(hasLineWith(logLines(), c.warning));
    }
    // Ada still has just her two troopers, so nothing meant for Bo ended up with her.
    EXPECT_EQ(specsOf(*ada).size(), 2u);
}

// The definitions are deleted between SetUp, which writes them, and loadDebugWorld, which reads
// them. Adding "all" from the empty table still counts as success and logs a line saying so.
TEST_F(WorldDebugTest, TechnologiesOnAnEmptyTable) {
    for (const char* name : {"Optics", "Genetics", "Secret"}) {
        std::filesystem::remove(gameData() / "World" / "Technologies" / (std::string(name) + ".xml"));
    }
    loadDebugWorld();
    EXPECT_TRUE(world->add("Technology", "all", *ada));
    EXPECT_TRUE(ada->getTechnologies().empty());
    EXPECT_TRUE(hasLineWith(logLines(), "No technology to add"));
}

TEST_F(WorldDebugTest, PrintPlayerResources) {
    loadDebugWorld();
    ada->setFood(12);
    ada->setMinerals(1234567);
    ada->setCredits(0.125);
    bo->setResearchLeftOver(7);
    // Switched on so that two things can be seen: the printed lines carry no stamp, as the exact
    // match on the first line requires, and the setting is on again afterwards.
    orvek::core::logger.setPrintTimeStamps(true);

    ::testing::internal::CaptureStdout();
    world->print("playerResources");
    const std::vector<std::string> lines = splitLines(::testing::internal::GetCapturedStdout());

    // The lines are read by index from here on, so a wrong count has to end the test.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], " * Pilgrims");
    EXPECT_EQ(lines[1].substr(0, 10), "Food: 12 (");
    // Six significant digits, as the stream writes them by default.
    EXPECT_EQ(lines[2].substr(0, 23), "Minerals: 1.23457e+06 (");
    // Production shows no stock before the bracket. The values inside the brackets are left open,
    // as only the start of each line is compared.
    EXPECT_EQ(lines[3].substr(0, 13), "Production: (");
    EXPECT_EQ(lines[5].substr(0, 15), "Credits: 0.125 ");
    EXPECT_EQ(lines[6].substr(0, 8), "Morale: ");
    // Bo has no faction; his research stock is what is left over.
    EXPECT_EQ(lines[7], " * ");
    // Bo's food was not set above, so 10 is the amount a new player starts with.
    EXPECT_EQ(lines[8].substr(0, 10), "Food: 10 (");
    EXPECT_EQ(lines[11].substr(0, 12), "Research: 7 ");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The faction line (remainder 0) and the morale line (remainder 6) are left out; the other
        // five end with a bracketed part. For i = 13 the remainder is 6, which is Bo's morale.
        if (i % 7 != 0 && i % 7 != 6) {
            EXPECT_EQ(lines[i].back(), ')') << lines[i];
        }
    }
    EXPECT_TRUE(orvek::core::logger.isPrintTimeStamps());
}

// Loads the definitions but adds no player. The two known keywords log one line each, in the order
// of the calls; the wrongly capitalised and the empty keyword log nothing, which gives exactly two
// new lines. None of the four writes to standard output or throws.
TEST_F(WorldDebugTest, PrintOnAnEmptyPlayerTableOrAnotherKeyword) {
    makeWorld(true);
    writeOperations(true);
    load();
    const std::size_t before = logLines().size();
    ::testing::internal::CaptureStdout();
    EXPECT_NO_THROW(world->print("technologies"));
    EXPECT_NO_THROW(world->print("playerResources"));
    EXPECT_NO_THROW(world->print("PlayerResources"));
    EXPECT_NO_THROW(world->print(""));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_NE(lines[before].find("no player holds slot 0"), std::string::npos) << lines[before];
    EXPECT_NE(lines[before + 1].find("the player table is empty"), std::string::npos) << lines[before + 1];
}

// The repository's data set: "all" hands out every row it defines.
class WorldDebugDataSetTest : public tarsune::testing::WorldFolderTest {
protected:
    // Empties the game folder first, because the recursive copy is given no overwrite option and
    // would fail on a file that is already there.
    void SetUp() override {
        WorldFolderTest::SetUp();
        std::filesystem::remove_all(gameData());
        std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                              std::filesystem::copy_options::recursive);
        language->setFromDirectory("../Data/Core/Languages/English/");
        makeWorld(true);
        load();
        world->getGenerator().generateTerritories();
        player = new Player(*world, "Ada", "Concord");
        world->getPlayerManager().add(player);
    }

    // Reads the log file line by line and keeps empty lines, which the technology test needs
    // because a blank line follows each entry there.
    std::vector<std::string> rawLogLines() const {
        std::ifstream stream(root / "test.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    Player* player = nullptr;
};

TEST_F(WorldDebugDataSetTest, AllUnitsAndTechnologies) {
    // The choice of tile is arbitrary as long as it exists; at() throws if the map has fewer than
    // ten territories.
    Territory& start = *world->getTerritoryManager().getItems().at(9);
    // Gives the add a tile to work from. It is skipped by pointer when the new units are
    // collected.
    auto* settler = new Unit(*world, *world->getUnitSpecManager().get("Settler", "None", "None", "None"), start,
                             *player);
    world->getUnitManager().add(settler);

    EXPECT_TRUE(world->add("Unit", "all", *player));
    // The player's units come in ID order, so this list also shows the order in which the rows
    // were handed out.
    std::vector<std::string> added;
    for (const Unit* unit : player->getUnits()) {
        if (unit != settler) {
            added.push_back(unit->getSpec().getUnitType()->getName());
            EXPECT_EQ(unit->getTerritory(), &start);
        }
    }
    // Every row of the table, in its order.
    EXPECT_EQ(added, (std::vector<std::string>{"Colonizer",   "Former",      "Trooper0",    "Trooper1",  "Trooper1Shock",
                                               "Trooper2",    "ATV0",        "ATV1",        "ATV2",      "Tank0",
                                               "Tank1",       "Tank2",       "Mech0",       "Mech1",     "Mech2",
                                               "Aircraft0",   "Aircraft1",   "Aircraft2",   "Watercraft0", "Watercraft1",
                                               "Watercraft2", "Bug0",        "BugQueen",    "SpitterBug", "QueenFlyer",
                                               "Flyer",       "Giant",       "Shark",       "Leviathan", "Aspidoch"}));
    // Nothing of the table was skipped.
    for (const std::string& line : rawLogLines()) {
        EXPECT_EQ(line.find("does not exist; skipped"), std::string::npos) << line;
    }

    EXPECT_TRUE(world->add("Technology", "all", *player));
    // Equal to the size of the whole table, so hidden technologies are included.
    EXPECT_EQ(player->getTechnologies().size(), world->getTechnologyManager().getCount());
    EXPECT_TRUE(world->add("Operation", "all", *player));
    // Operations are counted without the hidden types. The table held none before the add, so its
    // size must equal the number of visible types.
    std::size_t visible = 0;
    for (const auto* type : world->getOperationTypeManager().getAll()) {
        visible += type->isHidden() ? 0 : 1;
    }
    EXPECT_EQ(world->getOperationManager().getItems().size(), visible);
}

// Bo is added second, with another faction, so the expected text, which is built for Ada alone,
// also shows that the first slot is the one used.
TEST_F(WorldDebugDataSetTest, PrintTechnologiesForTheFirstSlot) {
    world->getPlayerManager().add(new Player(*world, "Bo", "Forge"));
    orvek::core::logger.setPrintTimeStamps(true);
    // Everything logged up to this point, the load included, is cut off below by this count.
    const std::size_t before = rawLogLines().size();

    world->print("technologies");

    // Written as they stand, without time stamps.
    const std::vector<std::string> all = rawLogLines();
    const std::vector<std::string> printed(all.begin() + static_cast<long>(before), all.end());
    std::vector<std::string> expected;
    // Follows the sorter's order and not the manager's, leaves out hidden technologies and expects
    // an empty line after each entry. The comparison is line by line, so each info text has to be
    // a single line.
    for (const auto* technology : world->getSorter().getTechnologies()) {
        if (!technology->isHidden()) {
            expected.push_back(technology->getInfo(&world->getParameters(), player));
            expected.push_back("");
        }
    }
    // Two empty lists would compare equal, so the test first makes sure there is something to
    // print.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(printed, expected);
    EXPECT_TRUE(orvek::core::logger.isPrintTimeStamps());
}

} // namespace
