/*
 * Follows a player's unit designs through the places they live: XML files in the game and user
 * folders, packed records in packets, and the sorter's list for the controlling player. Design
 * files are written before the worlds are loaded, and players are added afterwards, since a new
 * player starts with the designs found in the folders. Records then travel through
 * UnitDesignManager, the Serializer or the SetUnitDesigns command, and tests check that a refused
 * record leaves the earlier designs in place. The final test runs the same loading over the game's
 * real data.
 */
#include "game/World/UnitDesignManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/ArmorType.h"
#include "game/World/Commands/SetUnitDesigns.h"
#include "game/World/DeviceType.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Sorter.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignFactory.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/WeaponType.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::SetUnitDesigns;
using tarsune::world::UnitDesign;
using tarsune::world::UnitDesignManager;
using tarsune::world::WorldMessage;

// Parts come in the order unit, weapon, device, armour, with the weapon given explicitly; record()
// below leaves the weapon out of its parameters.
std::string designFile(const std::string& unit, const std::string& weapon, const std::string& device,
                       const std::string& armor) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<unitDesign unitType=\"" + unit + "\" weaponType=\"" +
           weapon + "\" deviceType=\"" + device + "\" armorType=\"" + armor + "\"/>\n";
}

// A design record: the display name and the four part names.
std::string record(const std::string& display, const std::string& unit, const std::string& device = "None",
                   const std::string& armor = "None") {
    // Every field ends in a zero byte, the last one included, and the weapon is fixed to "None".
    // record("A", "Trooper0") is 2 + 9 + 5 + 5 + 5 = 26 bytes long.
    return display + '\0' + unit + '\0' + "None" + '\0' + device + '\0' + armor + '\0';
}

// Packs a number into two bytes, low byte first: 300 becomes 0x2C 0x01. Values above 0xFFFF do not
// fit and would lose their upper bits.
std::string count(unsigned int value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Keeps the order of the items, so comparing the result with a list of names checks the order as
// well as the content.
template <typename T>
std::vector<std::string> namesOf(const std::vector<T*>& items) {
    std::vector<std::string> names;
    for (const T* item : items) {
        names.push_back(item->getName());
    }
    return names;
}

// The manager's designs are expected by name, not in the order they were added: "-Wolf..." comes
// before "Guard-..." because '-' sorts before letters.
std::vector<std::string> namesOf(const UnitDesignManager& manager) {
    return namesOf(manager.getAll());
}

// A server world and a client mirror over parts that designs can combine:
// two unit types, the armours "None", "Plate" and "Best", the devices
// "None" and "Jet".
class UnitDesignManagerTest : public tarsune::testing::MapTest {
protected:
    // Adds the parts but does not load them. Each test writes its own files first and then loads,
    // since parts must be on disk by that time.
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Armors/Best.xml", "<armor/>");
        writeGame("Armors/Plate.xml", "<armor/>");
        writeGame("Devices/Jet.xml", "<device/>");
        // These texts supply the display name of a design that has none of its own.
        language->set("Units/Trooper0", "Trooper");
        language->set("Units/Wolf", "Wolf");
    }

    static std::filesystem::path gameDesigns() { return gameData() / "World" / "UnitDesigns"; }
    static std::filesystem::path userDesigns() { return userData() / "World" / "UnitDesigns"; }

    // A player of the world, in its table.
    Player& addPlayer(tarsune::world::World& in, const std::string& name) {
        // The manager takes the raw pointer. Players are numbered in the order they are added, so
        // the first is 0 and the second 1, which is what the controller IDs and the player bytes
        // in the packets below refer to.
        auto* player = new Player(in, name, "");
        in.getPlayerManager().add(player);
        return *player;
    }
};

TEST_F(UnitDesignManagerTest, FoldersLoadUserCopiesFirstAndSkipBadFiles) {
    writeGame("UnitDesigns/Scout.xml", designFile("Trooper0", "None", "None", "Best"));
    writeGame("UnitDesigns/Tank.xml", designFile("Wolf", "None", "Jet", "Plate"));
    // The folder below UnitDesigns becomes part of the name, giving "Sub/Deep".
    writeGame("UnitDesigns/Sub/Deep.xml", designFile("Trooper0", "None", "None", "None"));
    // Three different failures follow: a unit type that does not exist, XML that breaks off, and a
    // design lacking its other parts. None of them may stop the good files from loading.
    writeGame("UnitDesigns/Broken.xml", designFile("Nothing", "None", "None", "None"));
    writeGame("UnitDesigns/Garbled.xml", "<unitDesign unitType=");
    writeGame("UnitDesigns/Missing.xml", "<unitDesign unitType=\"Trooper0\"/>");
    writeGame("UnitDesigns/notes.txt", "not a design");
    // Has the same name as the game's Scout but another device, so the device tells which of the
    // two copies was read.
    writeUser("UnitDesigns/Scout.xml", designFile("Trooper0", "None", "Jet", "None"));
    loadWorlds("8 6");

    const Player& player = addPlayer(*world, "Ada");
    const UnitDesignManager& designs = player.getUnitDesignManager();
    EXPECT_EQ(designs.getPlayer(), &player);
    EXPECT_EQ(namesOf(designs), (std::vector<std::string>{"Scout", "Sub/Deep", "Tank"}));
    // The user's copy wins; "Best" is read as "None".
    EXPECT_EQ(designs.get("Scout").getDeviceType()->getName(), "Jet");
    EXPECT_EQ(designs.get("Tank").getArmorType()->getName(), "Plate");
    EXPECT_EQ(designs.get("Tank").getUnitType()->getName(), "Wolf");
    // The file carries no display name, so the text of the unit type Trooper0 is used.
    EXPECT_EQ(designs.get("Sub/Deep").getDisplayName(), "Trooper");

    // Bad files are skipped with a warning naming them, and never removed
    // from the game's data.
    const std::vector<std::string> lines = logLines();
    for (const char* file : {"Broken.xml", "Garbled.xml", "Missing.xml"}) {
        EXPECT_TRUE(std::filesystem::exists(gameDesigns() / file)) << file;
        // Both the phrase and the file name must be in one line, so a general warning that does
        // not say which file was skipped would not pass.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [file](const std::string& line) {
            return line.find("Skipping unit design") != std::string::npos && line.find(file) != std::string::npos;
        })) << file;
    }

    // Without either folder a player starts with no designs.
    std::filesystem::remove_all(gameDesigns());
    // With both folders gone the next player gets nothing, although the world was loaded while
    // they existed: designs are read per player, not once per world.
    std::filesystem::remove_all(userDesigns());
    EXPECT_EQ(addPlayer(*world, "Bo").getUnitDesignManager().getCount(), 0u);
    // The factory alone: a design, or null for a file that does not read.
    std::unique_ptr<UnitDesign> made(world->getUnitDesignFactory().createFromFile("X", "/nonexistent/X.xml"));
    // An unreadable file gives null here, not an exception.
    EXPECT_EQ(made, nullptr);
}

TEST_F(UnitDesignManagerTest, RecordsRoundTripAndBadBodiesChangeNothing) {
    loadWorlds("8 6");
    Player& source = addPlayer(*world, "Ada");
    Player& target = addPlayer(*world, "Bo");
    // Makes Bo, the receiver, the controller, so the sorter's list follows the designs that arrive
    // and can be checked next to them.
    world->setControllerID(1);
    UnitDesignManager& sent = source.getUnitDesignManager();
    UnitDesignManager& received = target.getUnitDesignManager();
    // A name reads as display name, '-', then unit, weapon, device and armour joined by '+', with
    // an optional '#' suffix. The second design has an empty display name and so begins with '-'.
    sent.set(new UnitDesign(*world, "Guard-Trooper0+None+Jet+Best#3"));
    sent.set(new UnitDesign(*world, "-Wolf+None+None+Plate"));

    Packet body;
    sent.serialize(body, 1);
    received.deserialize(body, 1);
    // The suffix stays with the sender; "Best" arrives as "None".
    EXPECT_EQ(namesOf(received), (std::vector<std::string>{"-Wolf+None+None+Plate", "Guard-Trooper0+None+Jet+None"}));
    EXPECT_EQ(received.get("Guard-Trooper0+None+Jet+None").getDisplayName(), "Guard");
    EXPECT_EQ(namesOf(world->getSorter().getUnitDesigns()).size(), 2u);

    // Passes other than 1 and 2 carry nothing.
    for (unsigned int pass : {0u, 3u, 4u, 10u}) {
        Packet nothing;
        sent.serialize(nothing, pass);
        EXPECT_TRUE(nothing.getData().empty()) << pass;
        // This body is valid and would replace the designs if it were read, so an unchanged count
        // and an untouched read position show that the pass is ignored.
        Packet full(count(1) + record("X", "Trooper0"));
        received.deserialize(full, pass);
        EXPECT_EQ(received.getCount(), 2u) << pass;
        EXPECT_EQ(full.getRemaining(), full.getData().size()) << pass;
    }

    // The fourth body starts with a good record before the bad one, so a reader that stored
    // designs as it went would be caught. The last needs its explicit length because a plain C
    // string would end at the first zero byte: 2 + 9 + 5 + 5 = 21 bytes hold four finished fields,
    // and the armour is missing.
    const struct {
        const char* what;
        std::string body;
    } bad[] = {
        {"no count", std::string(1, '\x01')},
        {"fewer records than counted", count(3) + record("A", "Trooper0")},
        {"count beyond the packet", count(0xFFFF) + record("A", "Trooper0")},
        {"unknown unit type", count(2) + record("A", "Trooper0") + record("B", "Tank9")},
        {"unknown armour", count(1) + record("A", "Trooper0", "None", "Mail")},
        {"record cut short", count(1) + std::string("A\0Trooper0\0None\0None", 21)},
    };
    const std::vector<std::string> before = namesOf(received);
    // Holds the design pointers, not their names, so even replacing the designs with equal copies
    // would be noticed.
    const std::vector<UnitDesign*> sorted = world->getSorter().getUnitDesigns();
    for (const auto& c : bad) {
        Packet packet(c.body);
        EXPECT_THROW(received.deserialize(packet, 1), orvek::core::Exception) << c.what;
        EXPECT_EQ(namesOf(received), before) << c.what;
        EXPECT_EQ(world->getSorter().getUnitDesigns(), sorted) << c.what;
    }

    // Two designs of one name leave one; a count of 0 empties the manager.
    Packet twice(count(2) + record("A", "Trooper0") + record("A", "Trooper0"));
    // Read with pass 2, while the other bodies use pass 1; both carry the record.
    received.deserialize(twice, 2);
    EXPECT_EQ(namesOf(received), (std::vector<std::string>{"A-Trooper0+None+None+None"}));
    Packet none(count(0));
    received.deserialize(none, 1);
    EXPECT_EQ(received.getCount(), 0u);
    // Bo is the controller, so emptying the manager has to empty the sorter's list too, or it
    // would keep pointers to designs that are gone.
    EXPECT_TRUE(world->getSorter().getUnitDesigns().empty());
}

TEST_F(UnitDesignManagerTest, ControllersDesignsAreKeptInDisplayOrder) {
    loadWorlds("8 6");
    Player& controller = addPlayer(*world, "Ada");
    Player& other = addPlayer(*world, "Bo");
    const tarsune::world::Sorter& sorter = world->getSorter();

    // No controller: the list stays as it was.
    world->getSorter().sortUnitDesigns();
    EXPECT_TRUE(sorter.getUnitDesigns().empty());

    world->setControllerID(0);
    // The records are deliberately out of display order. Designs with a display name come first,
    // alphabetically, so A precedes B; the unnamed ones follow, and the one without a device comes
    // before the one with "Jet".
    Packet body(count(4) + record("", "Trooper0", "Jet") + record("B", "Trooper0") +
                record("", "Trooper0", "None", "Plate") + record("A", "Trooper0"));
    controller.getUnitDesignManager().deserialize(body, 1);
    const std::vector<std::string> expected{"A-Trooper0+None+None+None", "B-Trooper0+None+None+None",
                                            "-Trooper0+None+None+Plate", "-Trooper0+None+Jet+None"};
    EXPECT_EQ(namesOf(sorter.getUnitDesigns()), expected);

    // Another player's record replaces its designs without touching the list.
    Packet foreign(count(1) + record("Z", "Wolf"));
    // Bo is not the controller, so Z must not show up among the sorted designs.
    other.getUnitDesignManager().deserialize(foreign, 1);
    EXPECT_EQ(namesOf(other.getUnitDesignManager()), (std::vector<std::string>{"Z-Wolf+None+None+None"}));
    EXPECT_EQ(namesOf(sorter.getUnitDesigns()), expected);
}

TEST_F(UnitDesignManagerTest, WritersRefuseMoreDesignsThanAPlayerHolds) {
    loadWorlds("8 6");
    Player& player = addPlayer(*world, "Ada");
    UnitDesignManager& designs = player.getUnitDesignManager();
    const UnitDesign model(*world, "-Trooper0+None+None+None");
    // Runs up to and including DESIGNS_MAX, which makes one design too many. set() accepts it; the
    // limit is applied when the designs are written.
    for (unsigned int i = 0; i <= UnitDesignManager::DESIGNS_MAX; ++i) {
        auto* copy = new UnitDesign(model);
        // The model's name starts with '-', so putting a number in front gives
        // "D0-Trooper0+None+None+None" and so on. Distinct names are needed because designs of the
        // same name would replace one another.
        copy->setName("D" + std::to_string(i) + copy->getName());
        designs.set(copy);
    }
    ASSERT_EQ(designs.getCount(), UnitDesignManager::DESIGNS_MAX + 1);
    Packet body;
    EXPECT_THROW(designs.serialize(body, 1), orvek::core::Exception);
    Packet stream;
    EXPECT_THROW(world->getSerializer().serializeUnitDesignManager(designs, stream, 2), orvek::core::Exception);
    // The refusal has to come before the first byte is written, or half a record would be left in
    // the packet.
    EXPECT_TRUE(body.getData().empty());
    EXPECT_TRUE(stream.getData().empty());

    designs.remove("D0-Trooper0+None+None+None", true);
    // Reuses the packet of the refused attempt, which works because it is still empty. One design
    // fewer is exactly the limit and is accepted.
    world->getSerializer().serializeUnitDesignManager(designs, stream, 1);
    // A record starts with the byte 0x0A and the player's number, here 0 for Ada, then the count.
    // The length 2 is given because the literal contains a zero byte.
    EXPECT_EQ(stream.getData().substr(0, 4), std::string("\x0A\x00", 2) + count(UnitDesignManager::DESIGNS_MAX));
}

// A record of more designs than a player holds, or of a name longer than a
// record carries, is refused whole: by the command a client sends and by the
// reader of a saved game, which leave the designs as they were.
TEST_F(UnitDesignManagerTest, RecordsBeyondTheBoundsAreRefused) {
    loadWorlds("8 6");
    addPlayer(*world, "Ada");
    Player& sender = addPlayer(*world, "Bo");
    sender.getUnitDesignManager().set(new UnitDesign(*world, "Keep-Trooper0+None+None+None"));
    // Numbers the names so that none repeat. Equal names would collapse into one design and the
    // counts below would not match.
    const auto designs = [](std::size_t n, const std::string& name) {
        std::string body = count(static_cast<unsigned int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            body += record(name + std::to_string(i), "Trooper0");
        }
        return body;
    };
    // The longest name with its one-digit number.
    const std::string longest(UnitDesign::DISPLAY_NAME_BYTES_MAX - 1, 'n');
    const struct {
        const char* what;
        std::size_t count;
        std::string name;
        bool taken;
    } cases[] = {
        {"as many designs as a player holds", UnitDesignManager::DESIGNS_MAX, "D", true},
        {"one design more", UnitDesignManager::DESIGNS_MAX + 1, "D", false},
        {"the count field's most", 0xFFFF, "D", false},
        {"the longest name", 1, longest, true},
        {"a name a byte longer", 1, longest + "n", false},
    };
    const std::vector<std::string> kept{"Keep-Trooper0+None+None+None"};
    for (const auto& c : cases) {
        // The second byte is 1, Bo's number, the same as the sender passed to receive(). The body
        // holds as many records as it counts, so an oversized one is refused for its size and not
        // for running short.
        const std::string body = std::string("\x0A\x01", 2) + designs(c.count, c.name);
        // The command of a running game.
        Packet command(body);
        // An empty optional means the command was accepted; otherwise it holds the reason.
        const std::optional<std::string> refusal = SetUnitDesigns().receive(*world, command, 1);
        EXPECT_EQ(!refusal.has_value(), c.taken) << c.what << ": " << refusal.value_or("");
        if (c.taken) {
            EXPECT_EQ(sender.getUnitDesignManager().getCount(), c.count) << c.what;
        } else {
            EXPECT_NE(refusal.value_or("").find("at most"), std::string::npos) << c.what << ": " << refusal.value_or("");
            EXPECT_EQ(namesOf(sender.getUnitDesignManager()), kept) << c.what;
        }
        // The same record in a saved game's stream.
        sender.getUnitDesignManager().apply({});
        sender.getUnitDesignManager().set(new UnitDesign(*world, kept.front()));
        Packet stream(body);
        std::string error;
        // This form of deserialize returns false and fills in the error text, where the form with
        // only a packet throws.
        EXPECT_EQ(world->getSerializer().deserialize(stream, error), c.taken) << c.what << ": " << error;
        if (c.taken) {
            EXPECT_EQ(sender.getUnitDesignManager().getCount(), c.count) << c.what;
        } else {
            EXPECT_NE(error.find("at most"), std::string::npos) << c.what << ": " << error;
            EXPECT_EQ(namesOf(sender.getUnitDesignManager()), kept) << c.what;
        }
        // Resets again, as an accepted case has replaced the designs and the next one expects to
        // find "Keep".
        sender.getUnitDesignManager().apply({});
        sender.getUnitDesignManager().set(new UnitDesign(*world, kept.front()));
    }
}

TEST_F(UnitDesignManagerTest, StreamRecordsCarryEachPlayersDesigns) {
    loadWorlds("8 6");
    Player& ada = addPlayer(*world, "Ada");
    addPlayer(*world, "Bo");
    ada.getUnitDesignManager().set(new UnitDesign(*world, "Guard-Wolf+None+Jet+Plate"));
    Packet stream;
    world->getSerializer().serializeWorld(stream);
    // Has to be set before the stream is read, so that Ada's arriving designs also fill the
    // mirror's sorted list.
    mirror->setControllerID(0);
    mirror->getSerializer().deserialize(stream);

    // A reference into the mirror, not a copy: the check after the refused packets below looks at
    // the same manager again.
    const UnitDesignManager& copy = mirror->getPlayerManager().get(0).getUnitDesignManager();
    EXPECT_EQ(namesOf(copy), (std::vector<std::string>{"Guard-Wolf+None+Jet+Plate"}));
    EXPECT_EQ(mirror->getPlayerManager().get(1).getUnitDesignManager().getCount(), 0u);
    EXPECT_EQ(namesOf(mirror->getSorter().getUnitDesigns()), namesOf(copy));
    // One record per player, in the values run only.
    EXPECT_EQ(log.count(WorldMessage::UNIT_DESIGNS_CHANGED), 2u);
    ASSERT_FALSE(log.data.empty());
    // The message must carry the mirror's own manager as its data, so the address is what is
    // searched for.
    EXPECT_NE(std::find(log.data.begin(), log.data.end(), const_cast<UnitDesignManager*>(&copy)), log.data.end());

    // A record for a player that does not exist is refused with the rest
    // of its packet.
    Serializer& reader = mirror->getSerializer();
    // Player 5 does not exist, as the mirror has players 0 and 1. The next packet names a real
    // player but an unknown unit type.
    Packet orphan(std::string("\x0A\x05", 2) + count(1) + record("A", "Trooper0"));
    EXPECT_THROW(reader.deserialize(orphan), orvek::core::Exception);
    Packet badPart(std::string("\x0A\x00", 2) + count(1) + record("A", "Tank9"));
    EXPECT_THROW(reader.deserialize(badPart), orvek::core::Exception);
    EXPECT_EQ(namesOf(copy), (std::vector<std::string>{"Guard-Wolf+None+Jet+Plate"}));

    // From a client in a running game the server takes the sender's own
    // designs (SetUnitDesigns), and nothing else.
    Serializer& server = world->getSerializer();
    Packet own(std::string("\x0A\x01", 2) + count(1) + record("Mine", "Trooper0"));
    EXPECT_EQ(SetUnitDesigns().receive(*world, own, 1), std::nullopt);
    EXPECT_EQ(namesOf(world->getPlayerManager().get(1).getUnitDesignManager()),
              (std::vector<std::string>{"Mine-Trooper0+None+None+None"}));
    Packet parameters;
    server.serializeWorldParameters(parameters);
    // Addresses player 0 while the sender is 1, so a client could otherwise empty Ada's designs.
    Packet foreign(std::string("\x0A\x00", 2) + count(0));
    Packet player;
    server.serializePlayer(ada, player, 1);
    Packet unknownPart(std::string("\x0A\x01", 2) + count(1) + record("Mine", "Trooper0", "Tank9"));
    const std::string whole = std::string("\x0A\x01", 2) + count(1) + record("Cut", "Trooper0");
    // Drops the zero byte that ends the last field, the smallest possible cut.
    Packet cut(whole.substr(0, whole.size() - 1));
    Packet nothing;
    // The six packets cover a record of another kind, another player's designs, a player record, a
    // device that does not exist, a truncated record and an empty packet. Each must give a reason
    // that is not blank.
    for (Packet* refused : {&parameters, &foreign, &player, &unknownPart, &cut, &nothing}) {
        const std::optional<std::string> refusal = SetUnitDesigns().receive(*world, *refused, 1);
        EXPECT_TRUE(refusal.has_value());
        EXPECT_FALSE(refusal.value_or("").empty());
    }
    EXPECT_EQ(namesOf(world->getPlayerManager().get(1).getUnitDesignManager()),
              (std::vector<std::string>{"Mine-Trooper0+None+None+None"}));
    EXPECT_EQ(namesOf(ada.getUnitDesignManager()), (std::vector<std::string>{"Guard-Wolf+None+Jet+Plate"}));
    // The server's own stream is read as before.
    Packet again(std::string("\x0A\x00", 2) + count(0));
    server.deserialize(again);
    EXPECT_EQ(ada.getUnitDesignManager().getCount(), 0u);
}

// The game's data set: every design file loads for a player, is a spec the
// spec manager allows, and the controller's list comes out in display order.
TEST_F(UnitDesignManagerTest, DataSetDesignsLoadInDisplayOrder) {
    // Clears the fixture's parts first, so the copied data set is not mixed with files such as
    // Jet.xml.
    std::filesystem::remove_all(gameData());
    std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data", gameData(),
                          std::filesystem::copy_options::recursive);
    // Unlike the copy above, this path is relative to the working directory, so the test must run
    // from a folder next to Data.
    language->setFromDirectory("../Data/Core/Languages/English/");
    makeWorld(false);
    ASSERT_NO_THROW(load());
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(gameDesigns())) {
        files += entry.path().extension() == ".xml" ? 1 : 0;
    }
    // Guards against an empty or missing set, with which the checks below would pass without
    // testing anything.
    ASSERT_GE(files, 5u);
    Player& player = addPlayer(*world, "Ada");
    world->setControllerID(0);
    const UnitDesignManager& designs = player.getUnitDesignManager();
    // Bad files are skipped with just a warning, so equal numbers are what prove that none was
    // dropped.
    EXPECT_EQ(designs.getCount(), files);
    for (const UnitDesign* design : designs.getAll()) {
        SCOPED_TRACE(design->getName());
        // Files are named by the design they hold.
        EXPECT_EQ(UnitDesign(*world, design->getName()).toString(), design->toString());
        EXPECT_NO_THROW(world->getUnitSpecManager().get(
            design->getUnitType()->getName(), design->getWeaponType()->getName(),
            design->getDeviceType()->getName(), design->getArmorType()->getName()));
        EXPECT_NO_THROW(design->getHint(nullptr, &player));
    }
    // The controller was set after the player already had its designs, so the list is sorted
    // explicitly here.
    world->getSorter().sortUnitDesigns();
    const std::vector<UnitDesign*>& sorted = world->getSorter().getUnitDesigns();
    ASSERT_EQ(sorted.size(), files);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // Checks that no design sorts before its predecessor; two that compare as equal are
        // allowed.
        EXPECT_FALSE(*sorted[i] < *sorted[i - 1]) << sorted[i]->getName();
    }

    // Every feature has its German texts.
    orvek::core::LanguageManager german("language");
    german.setFromDirectory("../Data/Core/Languages/German/");
    for (const auto* feature : world->getFeatureManager().getAll()) {
        // contains() returns a pointer that is null when the key has no text, so a failure names
        // the feature lacking a translation.
        EXPECT_NE(german.contains("Features/" + feature->getName()), nullptr) << feature->getName();
        EXPECT_NE(german.contains("Features/" + feature->getName() + "Description"), nullptr) << feature->getName();
    }
}

} // namespace
