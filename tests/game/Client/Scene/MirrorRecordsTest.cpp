// The client's mirror and its map scene, fed by the game server's own
// session: what changes on the server's world reaches the mirror as the
// server's record broadcaster writes it, in its order, and the scene's views
// follow.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/Client/Scene/BorderView.h"
#include "game/Client/Scene/Feature/City.h"
#include "game/Client/Scene/Feature/Buildings.h"
#include "game/Client/Scene/Feature/FeatureView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/FeatureManager.h"
#include "game/World/UnitSpec.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/WeaponTypeManager.h"
#include "game/World/DeviceTypeManager.h"
#include "game/World/ArmorTypeManager.h"
#include "game/World/WorldMessage.h"
#include "tests/game/Client/Scene/MapTesting.h"
#include "tests/game/Server/SessionTesting.h"
#include "tests/support/LoggerState.h"

namespace {

using tarsune::client::scene::BorderView;
using tarsune::core::Command;
using tarsune::world::City;
using tarsune::world::Player;
using tarsune::world::Territory;
using tarsune::world::World;
using tarsune::world::WorldMessage;

class MirrorRecordsTest : public tarsune::testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        createGame({"Ada"}, 1);
        startSession();
        ada = &join("Ada", 0, true, true);
        mirror().setControllerID(0);
        maptesting::Window& window = maptesting::Window::get();
        scene = std::make_unique<tarsune::client::scene::WorldScene>(
            mirror(), window.getVideo(), *window.getVideo().getHeightfieldManager(), nullptr, nullptr,
            &window.getInput());
        scene->build();
        mirror().sendCreationMessages();
    }

    void TearDown() override {
        scene.reset();
        SessionTest::TearDown();
    }

    World& mirror() const { return *ada->mirror; }

    // Sends what the server's world announced since the last flush and lets
    // the mirror read it.
    void broadcast() {
        const std::size_t before = ada->count(Command::RECORDS);
        session->getRecords().flush();
        ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::RECORDS) > before; }));
    }

    // A free land tile on which the player may found a city, away from
    // every other city's area.
    Territory& siteFor(Player& player) const {
        for (Territory* territory : world->getTerritoryManager().getItems()) {
            if (territory == nullptr || !territory->canAddCity(player) || territory->getControllingCity() != nullptr) {
                continue;
            }
            bool free = true;
            for (const Territory* near : territory->getNeighborsInTheArea()) {
                free = free && near->getControllingCity() == nullptr && !near->isBoundary();
            }
            if (free) {
                return *territory;
            }
        }
        throw std::runtime_error("no site for a city");
    }

    // The tiles of the mirror that carry a band, and those that ought to as
    // the mirror's tiles stand now.
    std::set<unsigned int> bands() const {
        std::set<unsigned int> ids;
        for (const Territory* territory : mirror().getTerritoryManager().getItems()) {
            if (territory != nullptr && scene->getBorderView().getModel(territory->getID()) != nullptr) {
                ids.insert(territory->getID());
            }
        }
        return ids;
    }
    std::set<unsigned int> bandsDue() const {
        std::set<unsigned int> ids;
        for (const Territory* territory : mirror().getTerritoryManager().getItems()) {
            if (territory == nullptr || territory->isBoundary()) {
                continue;
            }
            const City* city = territory->getControllingCity();
            if (city == nullptr || city->getPlayer() == nullptr || city->getPlayer()->isNative()) {
                continue;
            }
            std::vector<bool> flags;
            BorderView::buildControlPointFlags(*territory, flags);
            if (std::count(flags.begin(), flags.end(), true) > 0) {
                ids.insert(territory->getID());
            }
        }
        return ids;
    }

    // Every tile's controlling city is the same on both sides.
    void expectControlMirrored() const {
        for (const Territory* territory : world->getTerritoryManager().getItems()) {
            const Territory& mirrored = mirror().getTerritoryManager().get(territory->getID());
            const City* city = territory->getControllingCity();
            const City* mirroredCity = mirrored.getControllingCity();
            ASSERT_EQ(city == nullptr, mirroredCity == nullptr) << territory->getID();
            if (city != nullptr) {
                EXPECT_EQ(city->getID(), mirroredCity->getID()) << territory->getID();
            }
        }
    }

    // The log lines written while the action runs.
    template <typename Action>
    std::string logOf(const std::string& name, Action action) {
        testsupport::LoggerState state;
        state.quiet();
        const std::string path = ::testing::TempDir() + name + ".log";
        orvek::core::logger.setLogFile(path, std::ios_base::out);
        action();
        orvek::core::logger.setLogFile("", std::ios_base::out);
        std::ifstream log(path);
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    }

    // One update and picture of the map scene.
    void frameOnce() {
        scene->update(17);
        maptesting::Window& window = maptesting::Window::get();
        window.getVideo().getDisplay()->getFBO().bind();
        window.getVideo().getRenderer()->setViewport(orvek::core::Vector(0, 0),
                                                     orvek::core::Vector(maptesting::WIDTH, maptesting::HEIGHT));
        window.getVideo().getRenderer()->clearColorAndDepthBuffer();
        scene->render();
        glFinish();
    }

    Peer* ada = nullptr;
    std::unique_ptr<tarsune::client::scene::WorldScene> scene;
};

// A new city's record comes before the records of the tiles it takes, and a
// city that grows is sent before the tile it then takes: the bands follow
// each tile's record.
TEST_F(MirrorRecordsTest, BordersFollowTheTilesOfAFoundedCityAndOfATileItTakesAsTheirRecordsArrive) {
    Territory& site = siteFor(player(0));
    City* city = site.addCity("City", player(0));
    ASSERT_NE(city, nullptr);
    broadcast();
    expectControlMirrored();
    ASSERT_GT(bandsDue().size(), 1u);
    EXPECT_EQ(bands(), bandsDue());

    // The city grows and takes one tile more.
    Territory* taken = nullptr;
    for (Territory* near : site.getNeighborsInTheArea()) {
        if (near->canBeAcquiredByCity(*city)) {
            taken = near;
            break;
        }
    }
    ASSERT_NE(taken, nullptr);
    city->setPopulation(city->getTerritoriesAcquired() + 1);
    world->sendMessage(WorldMessage::CITY_CHANGED, city);
    city->setTerritoryToAcquire(taken);
    city->acquireTerritory();
    ASSERT_EQ(taken->getControllingCity(), city);
    const std::set<unsigned int> before = bands();
    broadcast();
    expectControlMirrored();
    EXPECT_TRUE(bands().count(taken->getID()) == 1);
    EXPECT_NE(bands(), before);
    EXPECT_EQ(bands(), bandsDue());
}

// A turn's records may bring the city's tile before the city: the city's
// buildings follow the city's own record.
TEST_F(MirrorRecordsTest, ACitysBuildingsFollowItsRecordWhenItsTileCameFirst) {
    Territory& site = siteFor(player(0));
    City* city = site.addCity("City", player(0));
    ASSERT_NE(city, nullptr);
    broadcast();
    auto buildingsOnMirror = [&]() -> unsigned int {
        auto* group = scene->getFeatureView().getGroup(site.getID());
        if (group == nullptr) {
            return 0;
        }
        const auto& views = group->getViews();
        const auto found = views.find(&mirror().getFeatureManager().get("City"));
        auto* view = found == views.end() ? nullptr : dynamic_cast<tarsune::client::scene::feature::City*>(found->second);
        return view == nullptr ? 0 : view->getBuildings().getPopulation();
    };
    ASSERT_EQ(buildingsOnMirror(), 3 * city->getPopulation() + 3);

    // The tile changes first, then the city grows.
    world->sendMessage(WorldMessage::TERRITORY_CHANGED, &site);
    city->setPopulation(city->getPopulation() + 1);
    world->sendMessage(WorldMessage::CITY_CHANGED, city);
    broadcast();
    ASSERT_EQ(mirror().getCityManager().get(city->getID()).getPopulation(), city->getPopulation());
    EXPECT_EQ(buildingsOnMirror(), 3 * city->getPopulation() + 3);
}

// A view that throws on one record of a batch: the records behind it still
// apply, and the failure is logged.
TEST_F(MirrorRecordsTest, AViewThatThrowsOnOneRecordLeavesTheRestOfTheBatchApplied) {
    struct Throwing : orvek::core::Messenger {
        void onMessage(const orvek::core::Message& message) override {
            if (message.getType() == WorldMessage::CITY_CREATED) {
                throw std::runtime_error("a view's own failure");
            }
        }
    } throwing;
    mirror().addReceiver(&throwing);
    Territory& site = siteFor(player(0));
    ASSERT_NE(site.addCity("City", player(0)), nullptr);
    std::string logged;
    EXPECT_NO_THROW(logged = logOf("ThrowingView", [&] { broadcast(); }));
    EXPECT_NE(logged.find("a view's own failure"), std::string::npos) << logged;
    expectControlMirrored();
    EXPECT_EQ(bands(), bandsDue());
}

// A removal record of a player that the mirror still holds something of is
// refused with a warning; a player that holds nothing leaves, and every
// other player lets go of it.
TEST_F(MirrorRecordsTest, APlayerIsRemovedOnlyWhenNothingStandsForItAndThenWithEveryLinkToIt) {
    auto removal = [&](Player& leaving) {
        orvek::core::Packet records;
        world->getSerializer().serializePlayer(leaving, records, tarsune::world::Serializer::Pass::REMOVE);
        const std::size_t before = ada->count(Command::RECORDS);
        session->send(*session->getClient(ada->connection), Command::RECORDS, records);
        return logOf("PlayerRemoval", [&] { ASSERT_TRUE(pumpUntil([&] { return ada->count(Command::RECORDS) > before; })); });
    };
    // The controlled player; a computer player who owns its colony pod.
    for (const unsigned int id : {0u, 1u}) {
        const std::string logged = removal(player(id));
        EXPECT_NE(mirror().getPlayerManager().contains(id), nullptr) << id;
        EXPECT_NE(logged.find("removal of player " + std::to_string(id) + " was refused"), std::string::npos)
            << logged;
    }
    EXPECT_NO_THROW(frameOnce());

    // A player who owns nothing, at war with Ada, who has met it.
    auto* cy = new Player(*world, "Cy", "Verdant");
    cy->setHumanControlled(true);
    world->getPlayerManager().add(cy);
    world->sendMessage(WorldMessage::PLAYER_CREATED, cy);
    broadcast();
    player(0).addContact(*cy);
    player(0).getDiplomacy().enterWar(*cy);
    broadcast();
    const Player* mirroredCy = mirror().getPlayerManager().contains(cy->getID());
    ASSERT_NE(mirroredCy, nullptr);
    const auto& adaDiplomacy = mirror().getPlayerManager().get(0).getDiplomacy();
    auto holds = [&](const auto& set) { return std::find(set.begin(), set.end(), mirroredCy) != set.end(); };
    ASSERT_TRUE(holds(adaDiplomacy.getEnemies()));
    ASSERT_TRUE(holds(mirror().getPlayerManager().get(0).getContacts()));
    removal(*cy);
    EXPECT_EQ(mirror().getPlayerManager().contains(cy->getID()), nullptr);
    for (const Player* other : mirror().getPlayerManager().getItems()) {
        if (other == nullptr) {
            continue;
        }
        const auto& diplomacy = other->getDiplomacy();
        for (const auto* set : {&diplomacy.getAllies(), &diplomacy.getEnemies(), &diplomacy.getNonAggressionPartners(),
                                &diplomacy.getOpenBordersPartners(), &diplomacy.getResearchPartners(),
                                &diplomacy.getTradingPartners(), &other->getContacts()}) {
            EXPECT_FALSE(holds(*set)) << other->getID();
        }
    }
    EXPECT_NO_THROW(frameOnce());
}

// A unit whose first record names it Idle while it is already destroyed
// enters Die on the mirror.
TEST_F(MirrorRecordsTest, AUnitFirstReadAlreadyDestroyedEntersDie) {
    const tarsune::world::UnitSpec spec(*world, world->getUnitTypeManager().get("Trooper0"),
                                        world->getWeaponTypeManager().get("None"),
                                        world->getDeviceTypeManager().get("None"),
                                        world->getArmorTypeManager().get("None"));
    Territory& where = siteFor(player(0));
    auto* unit = new tarsune::world::Unit(*world, spec, where, player(0));
    world->getUnitManager().add(unit);
    unit->setHealth(0.0);
    ASSERT_TRUE(unit->isDestroyed());
    ASSERT_TRUE(unit->hasState(tarsune::world::Unit::IDLE));
    world->sendMessage(WorldMessage::UNIT_CREATED, unit);
    broadcast();
    const tarsune::world::Unit* mirrored = mirror().getUnitManager().contains(unit->getID());
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->getState(), static_cast<unsigned int>(tarsune::world::Unit::DIE));
}

} // namespace
