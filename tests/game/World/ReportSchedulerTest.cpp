/*
 * Checks when a human player is warned of native aggression and how the warnings already given are
 * saved. The tests set the aggression a native player holds toward the receiver, call process() on
 * the receiver's ReportScheduler and read the resulting events back from the world's EventManager.
 * A report falls due once its offset is no greater than the negated whole number of turns left,
 * and the scheduler remembers each pair of native player ID and caption so that it is raised once.
 * That delivered set can be replaced through setDelivered() and deserialize(), while the events
 * already raised stay in the world.
 */
#include "game/World/ReportScheduler.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/Diplomacy.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::ReportScheduler;
using tarsune::world::Serializer;

// A human player, a computer player and two native players of a faction
// with five reports.
class ReportSchedulerTest : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The offsets stand out of order and Second comes before First at the same -5, so caption
        // order in the results cannot come from the file's order. The file is written before
        // loadWorlds() because players below name this faction.
        writeGame("Factions/Hive.xml",
                  "<faction color=\"Green\" native=\"1\"><reports>"
                  "<report caption=\"Reports/Second\" initialRestOffset=\"-5\" texture=\"Reports/B\"/>"
                  "<report caption=\"Reports/First\" initialRestOffset=\"-5\" texture=\"Reports/A\"/>"
                  "<report caption=\"Reports/Late\" initialRestOffset=\"-4\" texture=\"Reports/C\"/>"
                  "<report caption=\"Reports/Early\" initialRestOffset=\"-8\" texture=\"Reports/D\"/>"
                  "<report caption=\"Reports/Now\" initialRestOffset=\"0\" texture=\"Reports/E\"/>"
                  "</reports></faction>");
        loadWorlds("8 6");
        human = add("Ada", "Pilgrims");
        human->setHumanControlled(true);
        computer = add("", "Pilgrims");
        computer->setAIControlled(true);
        hive = add("", "Hive");
        hive->setAIControlled(true);
        world->getParameters().setTurn(12);
        world->addReceiver(&messages);
    }

    void TearDown() override {
        world->removeReceiver(&messages);
        MapTest::TearDown();
    }

    Player* add(const std::string& name, const std::string& faction) {
        // The player goes to the manager as a raw pointer, which the fixture goes on using and
        // never deletes.
        auto* player = new Player(*world, name, faction);
        world->getPlayerManager().add(player);
        return player;
    }

    // The captions of the aggression reports raised so far, in order.
    std::vector<std::string> reports(const Player* receiver) const {
        std::vector<std::string> captions;
        for (const Event* event : world->getEventManager().getItems()) {
            // Null entries and events of other types are passed over. The checks below run on each
            // aggression event, whoever receives it, before the receiver is compared.
            if (event == nullptr || event->getType() != Event::FlavorAlienAggressionImminent) {
                continue;
            }
            EXPECT_EQ(event->getTurn(), world->getParameters().getTurn());
            EXPECT_EQ(event->getStrings().size(), 2u);
            if (event->getReceiver() == static_cast<int>(receiver->getID())) {
                captions.push_back(event->getStrings().at(1));
            }
        }
        return captions;
    }

    Player* human = nullptr;
    Player* computer = nullptr;
    Player* hive = nullptr;
    tarsune::testing::MessageLog messages;
};

TEST_F(ReportSchedulerTest, ReportsFallDueAtTheirOffsetsInCaptionOrderAndOnce) {
    ReportScheduler& scheduler = human->getReportScheduler();
    struct Step {
        double aggression;
        std::vector<std::string> delivered;
    };
    const Step steps[] = {
        // A counter of 9: nothing is due yet.
        {9.0, {}},
        // 8: the offset of -8.
        {8.0, {"Reports/Early"}},
        // 5: -5 and below, not -4; the same turn in caption order.
        {5.0, {"Reports/Early", "Reports/First", "Reports/Second"}},
        // Back up to 7: nothing again, nothing twice.
        {7.0, {"Reports/Early", "Reports/First", "Reports/Second"}},
        // -0.9 truncates to 0: -4 and 0 fall due, in caption order.
        {-0.9, {"Reports/Early", "Reports/First", "Reports/Second", "Reports/Late", "Reports/Now"}},
        {-30.0, {"Reports/Early", "Reports/First", "Reports/Second", "Reports/Late", "Reports/Now"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.aggression);
        hive->getDiplomacy().setAggression(*human, step.aggression);
        messages.clear();
        const std::size_t before = reports(human).size();
        scheduler.process();
        EXPECT_EQ(reports(human), step.delivered);
        // Only what this step added may raise a message: the counts per step are 0, 1, 2, 0, 2 and
        // 0.
        EXPECT_EQ(messages.count(tarsune::world::WorldMessage::EVENT_CREATED), step.delivered.size() - before);
    }
    EXPECT_EQ(scheduler.getDelivered().size(), 5u);
    EXPECT_EQ(scheduler.getDelivered().count({hive->getID(), "Reports/First"}), 1u);
    // Texture first, then caption.
    for (const Event* event : world->getEventManager().getItems()) {
        if (event->getStrings().at(1) == "Reports/First") {
            EXPECT_EQ(event->getStrings().at(0), "Reports/A");
        }
    }
}

// The rest counts down by the aggression modifier, which the pace scales:
// a report's offset counts in turns of the rest left at every pace.
TEST_F(ReportSchedulerTest, AtEveryPaceAReportWarnsAsManyTurnsAhead) {
    ReportScheduler& scheduler = human->getReportScheduler();
    for (const unsigned int pace : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(pace);
        world->getParameters().setPace(pace);
        // Read after setPace(), because the modifier depends on the pace. A modifier of zero would
        // bring both aggression values below to 0 and make every report due.
        const double modifier = hive->getDiplomacy().getAggressionModifier(*human);
        ASSERT_GT(modifier, 0.0);
        Packet none;
        // A record with a count of zero empties the delivered set; otherwise the reports of the
        // first pace would not be raised again at the next.
        none << static_cast<unsigned short>(0);
        scheduler.deserialize(none, Serializer::Pass::VALUES);
        // The events of earlier paces stay, so this is 0, 3, 6 and 9 over the four rounds, and
        // since() returns only what came after.
        const std::size_t before = reports(human).size();
        const auto since = [&] {
            const std::vector<std::string> all = reports(human);
            return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        };
        // Six turns and a half of rest left: only the report of eight turns.
        hive->getDiplomacy().setAggression(*human, 6.5 * modifier);
        scheduler.process();
        EXPECT_EQ(since(), std::vector<std::string>({"Reports/Early"}));
        // Five turns and a half: those of five turns too, not that of four.
        hive->getDiplomacy().setAggression(*human, 5.5 * modifier);
        scheduler.process();
        EXPECT_EQ(since(), std::vector<std::string>({"Reports/Early", "Reports/First", "Reports/Second"}));
    }
}

TEST_F(ReportSchedulerTest, ComputerPlayersGetNoneAndEveryNativePlayerReportsOnItsOwn) {
    // At -50 every report would be due for a human player; here no event is raised and the
    // delivered set given next stays as it was.
    hive->getDiplomacy().setAggression(*computer, -50.0);
    computer->getReportScheduler().setDelivered({{7, "Reports/Old"}});
    computer->getReportScheduler().process();
    EXPECT_TRUE(world->getEventManager().getItems().empty());
    EXPECT_EQ(computer->getReportScheduler().getDelivered(), (ReportScheduler::Delivered{{7, "Reports/Old"}}));

    // A second player of the same native faction has reports of its own.
    Player* second = add("", "Hive");
    hive->getDiplomacy().setAggression(*human, 0.0);
    second->getDiplomacy().setAggression(*human, 100.0);
    human->getReportScheduler().process();
    EXPECT_EQ(reports(human).size(), 5u);
    // At 4 the offsets -8, -5, -5 and -4 are due and 0 is not: four more events make nine, and
    // none of the first native player's five is repeated.
    second->getDiplomacy().setAggression(*human, 4.0);
    human->getReportScheduler().process();
    // The second one's reports with an offset of -4 or less.
    EXPECT_EQ(reports(human).size(), 9u);
    EXPECT_EQ(human->getReportScheduler().getDelivered().count({second->getID(), "Reports/Late"}), 1u);
    EXPECT_EQ(human->getReportScheduler().getDelivered().count({second->getID(), "Reports/Now"}), 0u);
}

TEST_F(ReportSchedulerTest, TheRecordCarriesTheDeliveredReportsInTheValuesPassOnly) {
    ReportScheduler& scheduler = human->getReportScheduler();
    scheduler.setDelivered({{3, "Reports/B"}, {2, "Reports/Z"}, {3, "Reports/A"}});
    for (unsigned int pass : {Serializer::Pass::FULL, Serializer::Pass::REFERENCES, Serializer::Pass::LINKS}) {
        Packet packet;
        scheduler.serialize(packet, pass);
        EXPECT_TRUE(packet.getData().empty()) << pass;
    }
    Packet packet;
    scheduler.serialize(packet, Serializer::Pass::VALUES);
    // Ordered by ID, then caption.
    const std::string expected = std::string("\x03\x00", 2) + std::string("\x02\x00\x00\x00", 4) + "Reports/Z" +
                                 std::string(1, '\0') + std::string("\x03\x00\x00\x00", 4) + "Reports/A" +
                                 std::string(1, '\0') + std::string("\x03\x00\x00\x00", 4) + "Reports/B" +
                                 std::string(1, '\0');
    // After the two-byte count each pair is a four-byte ID, low byte first, and a caption ended by
    // a zero byte: 2 + 3 * (4 + 9 + 1) = 44 bytes.
    EXPECT_EQ(packet.getData(), expected);

    ReportScheduler& target = computer->getReportScheduler();
    // This pair is absent from the record, so its disappearance shows that reading replaces the
    // set rather than adding to it.
    target.setDelivered({{9, "Reports/Gone"}});
    Packet read(packet.getData());
    target.deserialize(read, Serializer::Pass::VALUES);
    EXPECT_EQ(target.getDelivered(), scheduler.getDelivered());

    // A pair read twice is kept once; a truncated body changes nothing.
    Packet twice(std::string("\x02\x00", 2) + std::string("\x01\x00\x00\x00", 4) + "R" + std::string(1, '\0') +
                 std::string("\x01\x00\x00\x00", 4) + "R" + std::string(1, '\0'));
    target.deserialize(twice, Serializer::Pass::VALUES);
    EXPECT_EQ(target.getDelivered(), (ReportScheduler::Delivered{{1, "R"}}));
    // Twelve bytes are the count, the first ID and the six letters Report with no zero byte. The
    // reader returns without an exception and keeps the set it had.
    Packet truncated(packet.getData().substr(0, 12));
    target.deserialize(truncated, Serializer::Pass::VALUES);
    EXPECT_EQ(target.getDelivered(), (ReportScheduler::Delivered{{1, "R"}}));
}

} // namespace
