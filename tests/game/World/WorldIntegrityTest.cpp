// The check of a whole world read from a stream, on the server's world (a
// saved game loaded) and on a client's (the world its server sends): each
// world of the table is refused with its reason and leaves nothing behind.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "game/Core/Data.h"
#include "game/World/CityManager.h"
#include "game/World/PlayerManager.h"
#include "game/World/Serializer.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "tests/support/DamagedWorlds.h"
#include "tests/support/WorldLoader.h"

namespace {

using tarsune::world::World;

const std::vector<testsupport::DamagedWorld>& damagedWorlds() {
    static const std::vector<testsupport::DamagedWorld> worlds = testsupport::makeDamagedWorlds();
    return worlds;
}

template <typename Manager>
std::size_t countOf(const Manager& manager) {
    std::size_t count = 0;
    for (const auto* item : manager.getItems()) {
        count += item != nullptr ? 1 : 0;
    }
    return count;
}

TEST(WorldIntegrity, WorldsThatDoNotHoldTogetherAreRefusedWithTheReason) {
    const std::vector<testsupport::DamagedWorld>& worlds = damagedWorlds();
    ASSERT_EQ(worlds.size(), 19u);
    orvek::core::LanguageManager language("language");
    language.setFromDirectory(tarsune::core::Data::DIRECTORY + "Core/Languages/English/");
    for (const bool server : {true, false}) {
        World world(language, server, 1);
        testsupport::WorldLoader loader(world);
        loader.load(tarsune::core::Data::DIRECTORY);
        world.setControllerID(0);
        for (const testsupport::DamagedWorld& damaged : worlds) {
            SCOPED_TRACE(std::string(damaged.what) + (server ? " on the server" : " on a client"));
            // The header record leads the stream, as the server loads it.
            orvek::core::Packet stream(damaged.contents.getData());
            if (damaged.reason.empty()) {
                EXPECT_NO_THROW(world.load(stream));
                EXPECT_GE(world.getPlayerManager().getPlayerCount(), 2u);
                EXPECT_GT(countOf(world.getCityManager()), 1u);
                continue;
            }
            try {
                world.load(stream);
                ADD_FAILURE() << "taken";
            } catch (const orvek::core::Exception& error) {
                const std::string said = orvek::core::Exception::messageOf(error.what());
                EXPECT_NE(said.find(damaged.reason), std::string::npos) << said << "\nexpected: " << damaged.reason;
            }
            // Nothing of the refused world stays.
            EXPECT_EQ(world.getPlayerManager().getPlayerCount(), 0u);
            EXPECT_EQ(countOf(world.getUnitManager()), 0u);
            EXPECT_FALSE(world.isLoading());
        }
    }
}

// What the loader takes, the writer writes and the loader takes again, as
// the same world: over every world of the table, on the server's world (the
// saves of a loaded game) and on a client's.
TEST(WorldIntegrity, WhatTheLoaderTakesItWritesAndTakesAgain) {
    const std::vector<testsupport::DamagedWorld>& worlds = damagedWorlds();
    orvek::core::LanguageManager language("language");
    language.setFromDirectory(tarsune::core::Data::DIRECTORY + "Core/Languages/English/");
    const auto loaded = [&language](bool server) {
        auto world = std::make_unique<World>(language, server, 1);
        testsupport::WorldLoader loader(*world);
        loader.load(tarsune::core::Data::DIRECTORY);
        world->setControllerID(0);
        return world;
    };
    for (const bool server : {true, false}) {
        std::unique_ptr<World> first = loaded(server);
        std::size_t taken = 0;
        for (const testsupport::DamagedWorld& damaged : worlds) {
            SCOPED_TRACE(std::string(damaged.what) + (server ? " on the server" : " on a client"));
            orvek::core::Packet stream(damaged.contents.getData());
            try {
                first->load(stream);
            } catch (const orvek::core::Exception&) {
                EXPECT_FALSE(damaged.reason.empty());
                continue;
            }
            ++taken;
            orvek::core::Packet saved;
            first->save(saved);
            std::unique_ptr<World> second = loaded(server);
            orvek::core::Packet again(saved.getData());
            ASSERT_NO_THROW(second->load(again));
            orvek::core::Packet savedAgain;
            second->save(savedAgain);
            EXPECT_EQ(savedAgain.getData(), saved.getData());
        }
        EXPECT_EQ(taken, 1u);
    }
}

} // namespace
