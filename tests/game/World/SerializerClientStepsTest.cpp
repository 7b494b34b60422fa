#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/Core/Data.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/UnitType.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/World/MapTesting.h"

namespace {

using orvek::core::Packet;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::Serializer;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;

// A server world with a human player and a client mirror that controls it;
// a discoverable geyser and beast.
class SerializerClientSteps : public tarsune::testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        writeGame("Features/Geyser.xml", "<feature type=\"Effect\" discoverable=\"true\"/>");
        writeGame("Units/Beast.xml", unitText("Creature", "discoverable=\"true\""));
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        ada = new Player(*world, "Ada", "Pilgrims");
        ada->setHumanControlled(true);
        world->getPlayerManager().add(ada);
        mirror->setControllerID(0);
        Packet stream;
        world->getSerializer().serializeWorld(stream);
        mirror->getSerializer().deserialize(stream);
        ASSERT_TRUE(mirror->hasController());
    }

    // A discovery event for Ada at tile 17 in the server's table.
    Event& discovery(unsigned int type, const std::string& name) {
        auto* event = new Event(type, 3, 0);
        event->addString(name);
        event->getData().encode(17u, 4);
        world->getEventManager().add(event);
        return *event;
    }

    Player& mirrored() { return mirror->getController(); }

    Player* ada = nullptr;
};

TEST_F(SerializerClientSteps, DiscoveryEventsTeachTheControlledPlayer) {
    tarsune::world::Feature& geyser = mirror->getFeatureManager().get("Geyser");
    tarsune::world::UnitType& beast = mirror->getUnitTypeManager().get("Beast");
    Packet live;
    world->getSerializer().serializeEvent(discovery(Event::FeatureDiscovered, "Geyser"), live, Serializer::Pass::FULL);
    world->getSerializer().serializeEvent(discovery(Event::LifeformDiscovered, "Beast"), live, Serializer::Pass::FULL);
    // A name the client does not know is skipped with a warning.
    world->getSerializer().serializeEvent(discovery(Event::FeatureDiscovered, "Nothing"), live, Serializer::Pass::FULL);
    EXPECT_TRUE(mirrored().getDiscoveredFeatures().empty());
    log.clear();
    mirror->getSerializer().deserialize(live);
    EXPECT_EQ(mirrored().getDiscoveredFeatures().count(&geyser), 1u);
    EXPECT_EQ(mirrored().getDiscoveredUnitTypes().count(&beast), 1u);
    EXPECT_EQ(mirrored().getDiscoveredFeatures().size(), 1u);
    EXPECT_EQ(mirror->getEventManager().getItems().size(), 3u);
    // The client raises no events of its own for what it learnt.
    EXPECT_EQ(log.count(WorldMessage::EVENT_CREATED), 3u);
    // The server's own reading of such a record teaches nobody.
    EXPECT_TRUE(ada->getDiscoveredFeatures().empty());
}

TEST_F(SerializerClientSteps, AWholeWorldTeachesInItsLinksPass) {
    discovery(Event::FeatureDiscovered, "Geyser");
    discovery(Event::LifeformDiscovered, "Beast");
    // A values record alone carries the event but is no discovery yet.
    auto fresh = std::make_unique<tarsune::world::World>(*language, false);
    tarsune::testing::WorldLoader loader(*fresh);
    loader.load(tarsune::core::Data::DIRECTORY);
    fresh->setControllerID(0);
    Packet stream;
    world->getSerializer().serializeWorld(stream);
    fresh->getSerializer().deserialize(stream);
    const Player& controller = fresh->getController();
    EXPECT_EQ(controller.getDiscoveredFeatures().count(&fresh->getFeatureManager().get("Geyser")), 1u);
    EXPECT_EQ(controller.getDiscoveredUnitTypes().count(&fresh->getUnitTypeManager().get("Beast")), 1u);
    // Values records alone do not teach.
    Packet values;
    world->getSerializer().serializeEvent(discovery(Event::FeatureDiscovered, "Geyser"), values,
                                          Serializer::Pass::VALUES);
    mirror->getSerializer().deserialize(values);
    EXPECT_TRUE(mirrored().getDiscoveredFeatures().empty());
}

TEST_F(SerializerClientSteps, RemovingAControlledUnitTakesItsSightAway) {
    const tarsune::world::UnitSpec& spec = *world->getUnitSpecManager().get("Trooper0", "None", "None", "None");
    auto* scout = new Unit(*world, spec, tile(*world, 4, 3), *ada);
    world->getUnitManager().add(scout);
    Packet created;
    world->getSerializer().serializeUnit(*scout, created, Serializer::Pass::FULL);
    mirror->getSerializer().deserialize(created);
    mirrored().setSightedTerritories();
    ASSERT_TRUE(mirrored().hasSightedTerritory(tile(*mirror, 4, 3)));

    Packet removed;
    world->getSerializer().serializeUnit(*scout, removed, Serializer::Pass::REMOVE);
    log.clear();
    mirror->getSerializer().deserialize(removed);
    EXPECT_EQ(log.count(WorldMessage::UNIT_REMOVED), 1u);
    EXPECT_FALSE(mirrored().hasSightedTerritory(tile(*mirror, 4, 3)));
    // What was seen stays explored.
    EXPECT_TRUE(mirrored().hasExploredTerritory(tile(*mirror, 4, 3)));
    world->getUnitManager().remove(scout->getID(), true);
}

} // namespace
