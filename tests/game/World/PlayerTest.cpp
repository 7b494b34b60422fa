/*
 * Checks that a player survives being written to a packet and read back, pass by pass, and that
 * damaged or older streams are handled as intended. The set-up fills one player through a single
 * record, and the tests serialize it in the server's world and read the bytes into players of the
 * mirror world. Comparing the bytes written again by the reader covers fields that have no check
 * of their own. The last test leaves the packets aside and looks at ping colours, names and
 * control.
 */
#include "game/World/Player.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Color.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "game/World/Advancement.h"
#include "game/World/AdvancementManager.h"
#include "game/World/FeatureManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/Pollution.h"
#include "game/World/Serializer.h"
#include "game/World/Technology.h"
#include "game/World/TechnologyManager.h"
#include "game/World/UnitTypeManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Player;
using tarsune::world::Serializer;

// Two players on the server, one filled in every field the record carries;
// the mirror has the same grid and a second player to name as a contact.
class PlayerTest : public tarsune::testing::MapTest {
protected:
    // The territories must exist in both worlds before the record is applied or read, since it
    // names tiles by ID; the highest one, 30, fits the 8 by 6 grid. Players get their IDs in the
    // order they are added, so source is 0 and Bo is 1, the ID used as the contact.
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        mirror->getGenerator().generateTerritories();
        source = new Player(*world, "Ada", "Pilgrims");
        world->getPlayerManager().add(source);
        world->getPlayerManager().add(new Player(*world, "Bo", ""));
        mirror->getPlayerManager().add(new Player(*mirror, "", ""));
        mirror->getPlayerManager().add(new Player(*mirror, "", ""));

        Player::Record record;
        record.pass = Serializer::Pass::FULL;
        // The flags tell apply which groups of fields the record carries. All are set here, so one
        // call fills the whole player.
        record.identity = record.values = record.references = record.ownReferences = record.explored = true;
        record.name = "Ada";
        record.faction = source->getFaction();
        record.admin = true;
        record.humanControlled = true;
        record.difficulty = 3;
        record.ready = true;
        record.era = 2;
        record.taxRate = 14;
        record.food = 11.5;
        record.minerals = 7.25;
        record.researchLeftOver = 3.0;
        record.credits = 250.0;
        auto& advancements = world->getAdvancementManager();
        record.advancements = {&advancements.get("Zeal")};
        record.sentEvents = {5, 88};
        record.completedAdvancements = {&advancements.get("Calm")};
        record.advancementDurations = {{&advancements.get("Zeal"), 4}};
        record.discoveredFeatures = {&world->getFeatureManager().get("Crater")};
        record.discoveredUnitTypes = {&world->getUnitTypeManager().get("Wolf")};
        // Differs from the explored set below on purpose. A reader that ends up with {2, 9} got
        // its explored tiles from the revealed ones, and one with {1, 2, 9, 30} got the explored
        // list itself.
        record.revealedTerritories = {2, 9};
        record.contacts = {1};
        auto& technologies = world->getTechnologyManager();
        record.researchProgress = {{&technologies.get("Genetics"), 12.5}};
        record.researchingTechnology = &technologies.get("Genetics");
        record.exploredTerritories = {1, 2, 9, 30};
        record.technologies = {&technologies.get("Optics")};
        record.startTerritory = 17;
        record.reports = {{6, "Storm"}};
        record.ping = true;
        record.pingValue = 0.125;
        source->apply(record);
    }

    // Gives the bare body of one pass, without the header bytes that precede a record in a whole
    // stream. Tests can therefore compare bodies as strings, edit them, or put their own header in
    // front.
    static std::string bodyOf(Player& player, unsigned int pass) {
        Packet packet;
        player.serialize(packet, pass);
        return packet.getData();
    }

    Player* source = nullptr;
};

TEST_F(PlayerTest, EachPassRoundTripsIntoTheMirror) {
    // An empty name, an empty set or a zero means that the pass does not carry the field and the
    // fresh player keeps its initial state. PARTIAL, for example, brings the explored tiles but
    // neither contacts nor technologies.
    const struct {
        unsigned int pass;
        const char* name;
        std::set<unsigned int> explored;
        unsigned int contacts;
        bool technologies;
    } cases[] = {
        // Full: values and references, the revealed tiles explored too.
        {Serializer::Pass::FULL, "Ada", {2, 9}, 1, false},
        {Serializer::Pass::VALUES, "Ada", {}, 0, false},
        {Serializer::Pass::REFERENCES, "", {1, 2, 9, 30}, 1, true},
        {Serializer::Pass::PARTIAL, "", {1, 2, 9, 30}, 0, false},
    };
    for (const auto& c : cases) {
        Player fresh(*mirror, "", "");
        // This player is never added to a manager, so it gets the ID of source by hand.
        fresh.setID(0);
        Packet packet(bodyOf(*source, c.pass));
        fresh.deserialize(packet, c.pass);
        // The reader must use up exactly what the writer produced. A single byte too many or too
        // few would shift every record that follows in a real stream.
        EXPECT_EQ(packet.getRemaining(), 0u) << "pass " << c.pass;
        EXPECT_EQ(fresh.getName(), c.name) << "pass " << c.pass;
        EXPECT_EQ(fresh.getExploredTerritoriesByID(), c.explored) << "pass " << c.pass;
        EXPECT_EQ(fresh.getContacts().size(), c.contacts) << "pass " << c.pass;
        EXPECT_EQ(fresh.getTechnologies().size(), c.technologies ? 1u : 0u) << "pass " << c.pass;
        // What a pass carries is written back the same.
        EXPECT_EQ(bodyOf(fresh, c.pass), bodyOf(*source, c.pass)) << "pass " << c.pass;
    }

    // All three runs of a whole world rebuild the whole player.
    Player& target = mirror->getPlayerManager().get(0);
    // The passes go into the same player one after the other, so each must leave alone what the
    // earlier ones set. The checks below therefore mix fields from the values, such as the tax
    // rate, with references such as the start territory.
    for (unsigned int pass : {Serializer::Pass::VALUES, Serializer::Pass::REFERENCES, Serializer::Pass::LINKS}) {
        Packet packet(bodyOf(*source, pass));
        target.deserialize(packet, pass);
    }
    EXPECT_EQ(target.getFactionName(), "Pilgrims");
    EXPECT_TRUE(target.isAdmin());
    EXPECT_EQ(target.getDifficulty(), 3u);
    EXPECT_EQ(target.getEra(), 2u);
    EXPECT_EQ(target.getTaxRate(), 14u);
    EXPECT_DOUBLE_EQ(target.getCredits(), 250.0);
    EXPECT_EQ(target.getSentEvents(), (std::set<unsigned int>{5, 88}));
    EXPECT_EQ(target.getAdvancementDurations().begin()->second, 4u);
    EXPECT_EQ(target.getReportScheduler().getDelivered().count({6, "Storm"}), 1u);
    EXPECT_EQ(target.getResearchingTechnologyName(), "Genetics");
    EXPECT_DOUBLE_EQ(target.getResearchProgress().begin()->second, 12.5);
    EXPECT_EQ(target.getStartTerritory()->getID(), 17u);
    EXPECT_EQ(target.getRevealedTerritoriesByID(), (std::set<unsigned int>{2, 9}));
    for (unsigned int pass : {Serializer::Pass::VALUES, Serializer::Pass::REFERENCES}) {
        EXPECT_EQ(bodyOf(target, pass), bodyOf(*source, pass)) << "pass " << pass;
    }
}

TEST_F(PlayerTest, StreamsOfTheFirstVersionStartAtTheCentre) {
    // Such a stream has no start territory ID in the references pass.
    Packet record;
    // The casts matter: each header field is one byte wide, and a plain int would write more and
    // shift the body behind it.
    record << static_cast<unsigned char>(Serializer::ObjectID::PLAYER) << static_cast<unsigned char>(3)
           << static_cast<unsigned char>(0);
    std::string body = bodyOf(*source, Serializer::Pass::REFERENCES);
    // The start territory ID is the last field of this pass and takes four bytes, so cutting the
    // tail gives the older layout.
    body.erase(body.size() - 4);
    Packet stream;
    stream << static_cast<unsigned char>(Serializer::ObjectID::SAVE_GAME_HEADER);
    // The version in the stream header tells the reader that no ID follows. Without it the reader
    // would take the next four bytes, which belong to the pollution record, as the start
    // territory.
    tarsune::core::Version("1.0.0", "", "", "").serialize(stream);
    stream << std::string("Pilgrims");
    stream << record << Packet(body);
    // A record behind it is still read from its first byte.
    stream << static_cast<unsigned char>(Serializer::ObjectID::POLLUTION) << static_cast<unsigned char>(1) << 0.5;
    mirror->getSerializer().deserialize(stream);
    const Player& target = mirror->getPlayerManager().get(0);
    ASSERT_NE(target.getStartTerritory(), nullptr);
    // The centre of the 8 by 6 grid is 8 / 2 = 4 and 6 / 2 = 3.
    EXPECT_EQ(target.getStartTerritory(), &tile(*mirror, 4, 3));
    EXPECT_DOUBLE_EQ(mirror->getPollution().getIntensity(), 0.5);
    EXPECT_EQ(mirror->getSerializer().getVersion().toString(), "1.0.0");

    // Any other version reads the ID; one outside the table gives none.
    Player::Record none;
    none.ownReferences = true;
    none.startTerritory = 0xFFFFFFFF;
    source->apply(none);
    Packet later(bodyOf(*source, Serializer::Pass::REFERENCES));
    // Built on world and not on mirror, whose serializer still holds version 1.0.0 from the stream
    // above and would not expect the ID.
    Player fresh(*world, "", "");
    fresh.deserialize(later, Serializer::Pass::REFERENCES);
    EXPECT_EQ(fresh.getStartTerritory(), nullptr);
}

TEST_F(PlayerTest, UnknownNamesAndIDsAreRefusedBeforeAnythingChanges) {
    // Each replacement is as long as the original, so the bytes after it keep their place and the
    // name is the only thing wrong with the body.
    const struct {
        const char* what;
        unsigned int pass;
        std::string from;
        std::string to;
    } cases[] = {
        {"unknown advancement", Serializer::Pass::VALUES, "Zeal", "Zeus"},
        {"unknown unit type", Serializer::Pass::VALUES, "Wolf", "Wulf"},
        {"unknown technology", Serializer::Pass::REFERENCES, "Optics", "Opticz"},
    };
    for (const auto& c : cases) {
        std::string body = bodyOf(*source, c.pass);
        // Takes the last occurrence, since a name can appear more than once: "Zeal" is both an
        // advancement and a key of the durations. If the name were absent, replace would throw and
        // the test would fail.
        body.replace(body.rfind(c.from), c.from.size(), c.to);
        Player target(*mirror, "Before", "");
        Packet packet(body);
        EXPECT_THROW(target.deserialize(packet, c.pass), orvek::core::Exception) << c.what;
        // The values body carries the name "Ada" and the references body carries explored tiles.
        // Finding neither in the target shows that the names are resolved before the first field
        // is assigned.
        EXPECT_EQ(target.getName(), "Before") << c.what;
        EXPECT_TRUE(target.getExploredTerritories().empty()) << c.what;
    }
    // A faction or researching technology that is unknown is no error.
    std::string body = bodyOf(*source, Serializer::Pass::FULL);
    body.replace(body.find("Pilgrims"), 8, "Pilgrimz");
    // Genetics is also in the research progress; the last occurrence is the technology being
    // researched, whose loss only leaves the pointer null.
    body.replace(body.rfind("Genetics"), 8, "Genetikz");
    Player target(*mirror, "", "");
    Packet packet(body);
    target.deserialize(packet, Serializer::Pass::FULL);
    EXPECT_FALSE(target.hasFaction());
    EXPECT_EQ(target.getResearchingTechnology(), nullptr);
    // A player without a faction falls back to white. Comparing addresses shows that the shared
    // constant itself is returned, not an equal colour.
    EXPECT_EQ(&target.getColor(), &orvek::core::Color::WHITE);
}

TEST_F(PlayerTest, IdentityHelpers) {
    // The samples place the change from green to yellow between 0.05 and 0.2 and the one from
    // yellow to red between 0.2 and 0.5, without fixing the exact limits.
    const struct {
        double ping;
        const orvek::core::Color* color;
    } pings[] = {{0.0, &orvek::core::Color::GREEN},
                 {0.05, &orvek::core::Color::GREEN},
                 {0.2, &orvek::core::Color::YELLOW},
                 {0.5, &orvek::core::Color::RED},
                 {3.0, &orvek::core::Color::RED}};
    for (const auto& c : pings) {
        source->setPing(c.ping);
        EXPECT_EQ(&source->getPingColor(), c.color) << c.ping;
    }
    source->setDefeated(true);
    EXPECT_TRUE(source->isSpectator());
    source->setAIControlled(true);
    // AI control hides the stored name "Ada" behind a fixed one.
    EXPECT_EQ(source->getName(), "AI");
    EXPECT_TRUE(source->isControlled());
    EXPECT_FALSE(source->isController());
    // Being controlled and being the controller are separate: the second becomes true once the
    // world's controller ID equals the player's own, which is 0 for source.
    world->setControllerID(0);
    EXPECT_TRUE(source->isController());
}

} // namespace
