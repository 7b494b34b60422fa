/*
 * Builds a drawable game in one constructor, so a benchmark only creates a HugeMap and uses its
 * members. The video resources are loaded and rebuilt first, then the world gets its content, its
 * parameters and its players, and last the research tree and the map are generated from them. The
 * language tables are shared with other worlds through sharedLanguage(), while the random
 * generator is a global that the constructor replaces.
 */
#pragma once

// Shared by the client's benchmarks: the largest map of the data set (the
// "huge" entry, fixed seed, four players of whom the first is human) and the
// client's video in a 1280 x 720 window, with the data set's shaders, meshes,
// materials, textures and heightfields built. Needs a display.

#include <memory>
#include <string>

#include "benchmarks/support/WorldBenchmarking.h"
#include "engine/Core/Rand.h"
#include "engine/Input/Input.h"
#include "engine/Video/Display.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "game/Client/Scene/Video.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"

namespace tarsune::benchmarking {

struct HugeMap {
    static constexpr float WIDTH = 1280.0f;
    static constexpr float HEIGHT = 720.0f;

    HugeMap() : world(sharedLanguage(), true) {
        // Replaces the global generator, so draws from it do not depend on what ran before.
        orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<tarsune::client::scene::Video>(*input);
        video->getDisplay()->setMode(orvek::video::Display::WINDOWED, orvek::video::Display::Resolution(WIDTH, HEIGHT));
        const std::string data = repositoryData();
        video->getShaderManager()->setFromDirectory(data + "Video/Shaders/", 1);
        video->getMeshManager()->setFromDirectory(data + "Video/Meshes/", 1);
        video->getMaterialManager()->setFromDirectory(data + "Video/Materials/", 1);
        video->getTextureManager()->setFromDirectory(data + "Video/Textures/", 1);
        video->getHeightfieldManager()->setFromDirectory(data + "Scene/Heightfields/", 1);
        // Rebuilding waits until all the directories are read, and the materials come last, after
        // the shaders and textures.
        video->getShaderManager()->rebuild();
        video->getMeshManager()->rebuild();
        video->getTextureManager()->rebuild();
        video->getMaterialManager()->rebuild();

        loadWorld(world, data);
        world.setSuppressMessageSending(true);
        world.getParameters().setSize(4);
        world.getParameters().setShape(1);
        for (unsigned int i = 0; i < 4; ++i) {
            // Players 0 and 2 get "Concord", 1 and 3 "Forge"; only player 0 has a name.
            auto* player = new tarsune::world::Player(world, i == 0 ? "Ann" : "", i % 2 == 0 ? "Concord" : "Forge");
            player->setHumanControlled(i == 0);
            player->setAIControlled(i != 0);
            world.getPlayerManager().add(player);
        }
        world.getParameters().setSeed(4242);
        world.getResearchTree().generate();
        world.getGenerator().generate();
        // Messages are held back only while the world is set up.
        world.setSuppressMessageSending(false);
    }

    tarsune::world::World world;
    // Declared before video, which is constructed from it, and therefore destroyed after it.
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<tarsune::client::scene::Video> video;
};

} // namespace tarsune::benchmarking
