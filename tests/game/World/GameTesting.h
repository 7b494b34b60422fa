#pragma once

// A server world over a copy of the game's own data set, with one human and
// some computer players in the lobby's slots, ready to be created.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Core/LanguageManager.h"
#include "game/World/City.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/UnitSpecManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace tarsune::testing {

class GameTest : public WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        for (const char* folder : {"World", "Core/Languages"}) {
            std::filesystem::create_directories(gameData() / folder);
            std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / folder, gameData() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        language->setFromDirectory("../Data/Core/Languages/English/");
    }

    // A world with the game's content loaded and nothing else; its computer
    // players' passes run on aiThreads threads (0: one per processor).
    std::unique_ptr<tarsune::world::World> makeEmpty(bool server, unsigned int aiThreads = 0) {
        auto made = std::make_unique<tarsune::world::World>(*language, server, aiThreads);
        WorldLoader loader(*made);
        loader.load(tarsune::core::Data::DIRECTORY);
        return made;
    }

    // A loaded world of the smallest map with the human "Ada" in slot 0 and
    // the computer players behind her, nothing generated yet.
    std::unique_ptr<tarsune::world::World> makeGame(bool server = true, unsigned int computers = 2,
                                                    unsigned int aiThreads = 0) {
        auto made = makeEmpty(server, aiThreads);
        made->getParameters().setSize(0);
        const char* factions[] = {"Concord", "Forge", "Verdant"};
        for (unsigned int i = 0; i <= computers; ++i) {
            auto* player = new tarsune::world::Player(*made, i == 0 ? "Ada" : "", factions[i % 3]);
            player->setHumanControlled(i == 0);
            player->setAIControlled(i != 0);
            made->getPlayerManager().add(player);
        }
        return made;
    }

    // Three computer factions in the lobby of the smallest map of that shape,
    // their passes on the turn thread alone; the generator adds the natives.
    std::unique_ptr<tarsune::world::World> makeComputerGame(unsigned int shape = 1) {
        auto made = makeEmpty(true, 1);
        made->getParameters().setSize(0);
        made->getParameters().setShape(shape);
        for (const char* faction : {"Concord", "Forge", "Verdant"}) {
            auto* player = new tarsune::world::Player(*made, "", faction);
            player->setHumanControlled(false);
            player->setAIControlled(true);
            made->getPlayerManager().add(player);
        }
        return made;
    }

    // A city that a settler of the player founds, with the data set's own
    // order, on the first land where the player may found one and that the
    // test takes (any, without one); null when there is none.
    static tarsune::world::City* foundCity(tarsune::world::World& world, tarsune::world::Player& player,
                                           bool (*takes)(const tarsune::world::City&) = nullptr) {
        for (tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
            if (territory == nullptr || !territory->isLand() || !territory->canAddCity(player)) {
                continue;
            }
            auto* settler = new tarsune::world::Unit(
                world, *world.getUnitSpecManager().get("Settler", "None", "None", "None"), *territory, player);
            world.getUnitManager().add(settler);
            settler->setTarget(territory, false);
            settler->setOrderByName("BuildCity", false);
            settler->executeOrder();
            tarsune::world::City* city = territory->getCity();
            if (city == nullptr || takes == nullptr || takes(*city)) {
                return city;
            }
        }
        return nullptr;
    }
};

} // namespace tarsune::testing
