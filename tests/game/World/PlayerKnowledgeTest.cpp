#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/Diplomacy.h"
#include "game/World/Unit.h"
#include "tests/game/World/PlayerTesting.h"

namespace {

using tarsune::world::City;
using tarsune::world::Event;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::Unit;

class PlayerKnowledge : public tarsune::testing::PlayerFixture {
protected:
    // The player ID carried by a contact event.
    static unsigned int contactOf(const Event& event) {
        orvek::core::Packet data = event.getData();
        data.resetDecodePosition();
        unsigned int id = 0;
        data.decode(id, 1);
        return id;
    }
};

TEST_F(PlayerKnowledge, UnitsSightExploreDiscoverAndMeet) {
    // The human's unit sees one tile around it; a ruin and a beast of the
    // computer player stand next to it, another ruin far away.
    addUnit("Trooper0", 3, 4, *human);
    at(4, 4).setFeatures({&world->getFeatureManager().get("Ruin")});
    at(9, 8).setFeatures({&world->getFeatureManager().get("Ruin")});
    addUnit("Beast", 2, 4, *computer);

    human->setSightedTerritories();
    EXPECT_TRUE(human->hasSightedTerritory(at(3, 4)));
    EXPECT_TRUE(human->hasSightedTerritory(at(4, 4)));
    EXPECT_FALSE(human->hasSightedTerritory(at(9, 8)));
    EXPECT_TRUE(human->hasExploredTerritory(at(4, 4)));
    EXPECT_EQ(human->getSightedTerritories().size(), 7u);
    EXPECT_EQ(human->getExploredTerritories(), human->getSightedTerritories());

    // One event per discovery, with the name and the territory's ID.
    const auto features = eventsOf(*human, Event::FeatureDiscovered);
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->getStrings(), std::vector<std::string>{"Ruin"});
    orvek::core::Packet data = features[0]->getData();
    data.resetDecodePosition();
    unsigned int territoryID = 0;
    data.decode(territoryID, 4);
    EXPECT_EQ(territoryID, at(4, 4).getID());
    ASSERT_EQ(countOf(*human, Event::LifeformDiscovered), 1u);
    EXPECT_EQ(eventsOf(*human, Event::LifeformDiscovered)[0]->getStrings(), std::vector<std::string>{"Beast"});
    EXPECT_EQ(human->getDiscoveredUnitTypes().count(&world->getUnitTypeManager().get("Beast")), 1u);
    // The trooper is not discoverable.
    EXPECT_EQ(human->getDiscoveredUnitTypes().size(), 1u);

    human->setContacts();
    EXPECT_TRUE(human->hasContact(*computer));
    EXPECT_FALSE(computer->hasContact(*human));
    ASSERT_EQ(countOf(*human, Event::ContactEstablished), 1u);
    EXPECT_EQ(contactOf(*eventsOf(*human, Event::ContactEstablished)[0]), computer->getID());
    EXPECT_TRUE(human->hasContactWithAnyHumanFaction());

    // Seeing the same again raises nothing new; what left sight stays explored.
    const std::size_t events = world->getEventManager().getItems().size();
    Unit& scout = *world->getUnitManager().getItems()[0];
    scout.setTerritory(&at(8, 2));
    human->setSightedTerritories();
    human->setContacts();
    EXPECT_FALSE(human->hasSightedTerritory(at(4, 4)));
    EXPECT_TRUE(human->hasExploredTerritory(at(4, 4)));
    EXPECT_EQ(world->getEventManager().getItems().size(), events);

    // A computer player sights but discovers nothing.
    computer->setSightedTerritories();
    EXPECT_TRUE(computer->hasSightedTerritory(at(3, 4)));
    EXPECT_TRUE(computer->getDiscoveredUnitTypes().empty());
    EXPECT_EQ(countOf(*computer, Event::FeatureDiscovered), 0u);
}

TEST_F(PlayerKnowledge, ControlledLandOfOthersMakesContactNativesIncluded) {
    auto* natives = new Player(*world, "", "Swarm");
    world->getPlayerManager().add(natives);
    addCity(*natives, 4, 4, "Nest");
    addUnit("Trooper0", 3, 4, *human);
    human->setSightedTerritories();
    human->setContacts();
    EXPECT_TRUE(human->hasContact(*natives));
    // Natives are no faction to talk to.
    EXPECT_FALSE(human->hasContactWithAnyHumanFaction());
    EXPECT_FALSE(human->hasContact(*computer));
}

TEST_F(PlayerKnowledge, DiscoveriesWithoutEventsOnTheClient) {
    auto* player = new Player(*mirror, "Cy", "");
    player->setHumanControlled(true);
    mirror->getPlayerManager().add(player);
    mirror->getGenerator().generateTerritories();
    Territory& territory = tile(*mirror, 1, 1);
    auto& ruin = mirror->getFeatureManager().get("Ruin");
    player->discoverFeature(ruin, territory);
    player->discoverFeature(ruin, territory);
    player->discoverUnitType(mirror->getUnitTypeManager().get("Beast"), territory);
    player->discoverFeature(mirror->getFeatureManager().get("Grassland"), territory);
    EXPECT_EQ(player->getDiscoveredFeatures().size(), 1u);
    EXPECT_EQ(player->getDiscoveredUnitTypes().size(), 1u);
    EXPECT_TRUE(mirror->getEventManager().getItems().empty());

    // The server raises one event for a feature discovered twice.
    Territory& there = at(1, 1);
    human->discoverFeature(world->getFeatureManager().get("Ruin"), there);
    human->discoverFeature(world->getFeatureManager().get("Ruin"), there);
    EXPECT_EQ(countOf(*human, Event::FeatureDiscovered), 1u);
}

TEST_F(PlayerKnowledge, RevealedDefeatedAndFullyExplored) {
    // A revealed tile is explored at once, before any sight is built (a
    // human's revealed tiles are dropped before its next sight is built).
    human->addRevealedTerritory(at(6, 6));
    EXPECT_TRUE(human->hasExploredTerritory(at(6, 6)));
    EXPECT_FALSE(human->hasSightedTerritory(at(6, 6)));
    human->setSightedTerritories();
    EXPECT_TRUE(human->hasSightedTerritory(at(6, 6)));
    human->setRevealedTerritoriesByID({});
    human->setSightedTerritories();
    EXPECT_FALSE(human->hasSightedTerritory(at(6, 6)));
    EXPECT_TRUE(human->hasExploredTerritory(at(6, 6)));
    EXPECT_EQ(countOf(*human, Event::FlavorPlanetFullyExplored), 0u);

    // A defeated player sees the whole map, and the map is then explored,
    // which it is told once.
    const std::size_t all = world->getTerritoryManager().getItems().size();
    human->setDefeated(true);
    human->setSightedTerritories();
    EXPECT_EQ(human->getSightedTerritories().size(), all);
    EXPECT_EQ(human->getExploredTerritories().size(), all);
    human->setSightedTerritories();
    EXPECT_EQ(countOf(*human, Event::FlavorPlanetFullyExplored), 1u);

    computer->revealAllTerritories();
    EXPECT_EQ(computer->getRevealedTerritories().size(), all);
    EXPECT_TRUE(computer->getExploredTerritories().empty());
    computer->setRevealedTerritoriesByID({});
    computer->exploreAllTerritories();
    EXPECT_EQ(computer->getExploredTerritories().size(), all);
    EXPECT_TRUE(computer->getSightedTerritories().empty());
}

TEST_F(PlayerKnowledge, EnteringLandDependsOnTheRelation) {
    auto* other = new Player(*world, "Di", "Concord");
    world->getPlayerManager().add(other);
    addCity(*other, 5, 5, "Delta");
    addCity(*human, 1, 1, "Home");
    const struct {
        const char* relation;
        void (*make)(Player&, Player&);
        bool canEnter;
    } cases[] = {
        {"peace", [](Player&, Player&) {}, false},
        {"open borders", [](Player& a, Player& b) { a.getDiplomacy().enterOpenBorders(b); }, true},
        {"alliance", [](Player& a, Player& b) { a.getDiplomacy().enterAlliance(b); }, true},
        {"war", [](Player& a, Player& b) { a.getDiplomacy().enterWar(b); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        computer->getDiplomacy().terminateAllPactsWith(*other);
        computer->getDiplomacy().enterPeace(*other);
        c.make(*computer, *other);
        EXPECT_EQ(computer->canEnterTerritory(at(5, 5)), c.canEnter);
        EXPECT_TRUE(computer->canEnterTerritory(at(8, 8)));
        EXPECT_TRUE(human->canEnterTerritory(at(1, 1)));
    }
}

TEST_F(PlayerKnowledge, TroopsMassAtABorderFromThreeUnits) {
    auto* other = new Player(*world, "Di", "Concord");
    world->getPlayerManager().add(other);
    addCity(*other, 6, 4, "Delta");
    // Two steps from the other's tile, on land nobody controls.
    addUnit("Rover", 4, 4, *human);
    addUnit("Rover", 4, 4, *human);
    // Civilians and units far away do not count.
    addUnit("Settler", 5, 4, *human);
    addUnit("Rover", 0, 9, *human);
    EXPECT_FALSE(human->hasTroopConcentrationsAtBordersOfPlayer(*other));
    addUnit("Rover", 5, 4, *human);
    EXPECT_TRUE(human->hasTroopConcentrationsAtBordersOfPlayer(*other));
    EXPECT_FALSE(human->hasTroopConcentrationsAtBordersOfPlayer(*computer));
}

// The sight rebuilt after each change equals the union of what each unit
// sees when looked through on its own: views kept from an earlier rebuild
// never outlive a change of the tiles' sight blocking, of a unit's place or
// of the ranges standing on a tile.
TEST_F(PlayerKnowledge, SightFollowsBlockingTilesMovesAndRanges) {
    using Tiles = tarsune::world::SetByID<Territory>;
    const auto eachOnItsOwn = [this](const Player& player) {
        Tiles sighted;
        Tiles explored;
        for (Unit* unit : world->getUnitManager().getItems()) {
            if (unit != nullptr && unit->getPlayer() == &player) {
                unit->buildSightedAndExploredTerritories(sighted, explored);
            }
        }
        return std::make_pair(sighted, explored);
    };
    Unit& rover = addUnit("Rover", 5, 5, *computer);
    Unit& second = addUnit("Rover", 5, 5, *computer);
    computer->setSightedTerritories();
    const Tiles open = computer->getSightedTerritories();
    ASSERT_EQ(open, eachOnItsOwn(*computer).first);

    const struct {
        const char* change;
        std::function<void()> make;
        // The sighted tiles differ from those of the open field.
        bool differs;
    } steps[] = {
        {"forests around the rovers",
         [this] {
             for (const auto& [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}, {4, 4}, {4, 6}, {6, 4}, {6, 6}}) {
                 setFeature(x, y, "Forest");
             }
         },
         true},
        {"the forests cleared",
         [this] {
             for (const auto& [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}, {4, 4}, {4, 6}, {6, 4}, {6, 6}}) {
                 at(x, y).setFeatures({});
             }
         },
         false},
        {"one rover gone, the other stays", [this, &second] { world->getUnitManager().remove(second.getID(), true); },
         false},
        {"a glider joins the rover", [this] { addUnit("Glider", 5, 5, *computer); }, true},
        {"the rover and the glider move away",
         [this, &rover] {
             for (Unit* unit : world->getUnitManager().getItems()) {
                 if (unit != nullptr && unit->getPlayer() == computer) {
                     unit->setTerritory(&at(unit == &rover ? 9 : 1, 2));
                 }
             }
         },
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        computer->setSightedTerritories();
        const auto expected = eachOnItsOwn(*computer);
        EXPECT_EQ(computer->getSightedTerritories(), expected.first);
        for (Territory* territory : expected.second) {
            EXPECT_TRUE(computer->hasExploredTerritory(*territory)) << territory->getCoordinatesString();
        }
        EXPECT_EQ(computer->getSightedTerritories() != open, step.differs);
    }
}

TEST_F(PlayerKnowledge, EachWorldCountsItsOwnSightLayout) {
    // The mirror, a second world in the process, never makes this world's
    // kept views stale, nor the other way round.
    const auto mine = world->getSightLayoutVersion();
    const auto theirs = mirror->getSightLayoutVersion();
    setFeature(4, 5, "Forest");
    EXPECT_GT(world->getSightLayoutVersion(), mine) << "a tile starting to block sight";
    EXPECT_EQ(mirror->getSightLayoutVersion(), theirs);
    const auto blocked = world->getSightLayoutVersion();
    const std::vector<tarsune::world::Feature*> same = at(4, 5).getFeatures();
    at(4, 5).setFeatures(same);
    EXPECT_EQ(world->getSightLayoutVersion(), blocked) << "the same features again";
    { tarsune::world::Territory made(*mirror); }
    EXPECT_EQ(mirror->getSightLayoutVersion(), theirs + 2) << "a tile made and removed";
    EXPECT_EQ(world->getSightLayoutVersion(), blocked);
}

} // namespace
