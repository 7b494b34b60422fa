#pragma once

// The world a server would make for the client GUI's world-screen cases: the
// whole data set on the tiny map (fixed seed, turn 1), with Ada, the human
// player of the Concord, and computer players of the Forge. It is returned
// with its messages still suppressed, so that a case can add what it needs
// first; the caller owns it.

#include "engine/Core/LanguageManager.h"
#include "game/Core/Data.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"
#include "tests/support/WorldLoader.h"

namespace clientguitesting {

inline tarsune::world::World* makeTinyServerWorld(orvek::core::LanguageManager& language, unsigned int players) {
    auto* server = new tarsune::world::World(language, true);
    testsupport::WorldLoader loader(*server);
    loader.loadThreadMain(tarsune::core::Data::DIRECTORY);
    server->setSuppressMessageSending(true);
    server->getParameters().setSize(0);
    server->getParameters().setShape(1);
    for (unsigned int i = 0; i < players; ++i) {
        auto* player = new tarsune::world::Player(*server, i == 0 ? "Ada" : "", i == 0 ? "Concord" : "Forge");
        player->setHumanControlled(i == 0);
        player->setAIControlled(i != 0);
        server->getPlayerManager().add(player);
    }
    server->getParameters().setSeed(4242);
    server->getResearchTree().generate();
    server->getGenerator().generate();
    server->getParameters().setTurn(1);
    return server;
}

} // namespace clientguitesting
