#pragma once

// Shared by the map scene's tests: one hidden 1280 x 720 window with the
// client video module and the data set's shaders, meshes, materials, terrain
// textures and height stamps, kept for the whole test program; a generated
// world of the smallest map over the game's own data; pixel helpers and the
// folder for screenshots.

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Input/Input.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/AnimationManager.h"
#include "engine/Video/MaterialManager.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/PNG.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/TextureManager.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "tests/game/Client/Scene/SoundRecorder.h"
#include "game/Client/Scene/Video.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/ResearchTree.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/game/World/WorldTesting.h"

namespace maptesting {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The program's one window and loaded data set.
class Window {
public:
    static Window& get() {
        static Window* window = new Window();
        return *window;
    }
    static void release() {}

    tarsune::client::scene::Video& getVideo() const { return *video; }
    orvek::input::Input& getInput() const { return *input; }

    // The colour buffer, the top row first, three bytes a pixel.
    std::vector<unsigned char> pixels() const {
        return video->getRenderer()->getPixels(orvek::core::Vector(WIDTH, HEIGHT));
    }
    void save(const std::string& name) const {
        const auto folder = std::filesystem::path(TEST_PROGRAMS_DIR).parent_path() / "artefacts" / "MapScene";
        std::filesystem::create_directories(folder);
        orvek::video::PNG::write((folder / (name + ".png")).string(), pixels(),
                                 orvek::core::Vector(WIDTH, HEIGHT), 24);
    }

private:
    Window() {
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<tarsune::client::scene::Video>(*input);
        video->getDisplay()->setMode(orvek::video::Display::WINDOWED,
                                     orvek::video::Display::Resolution(float(WIDTH), float(HEIGHT)));
        videotesting::keepGraphicsDriverLoaded();

        const std::string data = videotesting::dataDirectory();
        video->getShaderManager()->setFromDirectory(data + "Video/Shaders/", 1);
        video->getMeshManager()->setFromDirectory(data + "Video/Meshes/", 1);
        video->getMaterialManager()->setFromDirectory(data + "Video/Materials/", 1);
        video->getTextureManager()->setFromDirectory(data + "Video/Textures/", 1);
        video->getMeshManager()->setFromDirectory(data + "Video/Meshes/", 1);
        video->getAnimationManager()->setFromDirectory(data + "Video/Animations/", 1);
        video->getHeightfieldManager()->setFromDirectory(data + "Scene/Heightfields/", 1);
        video->getMeshManager()->setFromDirectory(data + "Video/Meshes/", 1);
        video->getShaderManager()->rebuild();
        video->getMeshManager()->rebuild();
        video->getTextureManager()->rebuild();
        video->getMaterialManager()->rebuild();
        video->getMeshManager()->rebuild();
    }

    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<tarsune::client::scene::Video> video;
};

// The pixels of two pictures of the same size of which some channel differs by
// more than the tolerance.
inline std::size_t differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                                   int tolerance) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        differing += std::abs(a[i] - b[i]) > tolerance || std::abs(a[i + 1] - b[i + 1]) > tolerance ||
                             std::abs(a[i + 2] - b[i + 2]) > tolerance
                         ? 1
                         : 0;
    }
    return differing;
}

// A generated world of the smallest map over the game's own data set, with
// the scene data in the game data folder.
class MapTest : public tarsune::testing::WorldFolderTest {
protected:
    void SetUp() override {
        WorldFolderTest::SetUp();
        for (const char* folder : {"World", "Core/Languages", "Scene"}) {
            std::filesystem::create_directories(gameData() / folder);
            std::filesystem::copy(std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data" / folder, gameData() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        language->setFromDirectory("../Data/Core/Languages/English/");
    }

    void TearDown() override {
        scene.reset();
        WorldFolderTest::TearDown();
    }

    // Generates the world and builds a scene on it, which then receives the
    // world's creation messages. The scene gets the core and the audio module
    // when a test has set them.
    void makeScene(unsigned int seed = 4242, unsigned int size = 0) {
        generateWorld(seed, size);
        makeSceneOnWorld();
    }

    // Generates the world without a scene.
    void generateWorld(unsigned int seed = 4242, unsigned int size = 0) {
        makeWorld(true);
        load();
        world->setSuppressMessageSending(true);
        world->getParameters().setSize(size);
        world->getParameters().setShape(1);
        for (unsigned int i = 0; i < 2; ++i) {
            auto* player = new tarsune::world::Player(*world, i == 0 ? "Ada" : "", i == 0 ? "Concord" : "Forge");
            player->setHumanControlled(i == 0);
            player->setAIControlled(i != 0);
            world->getPlayerManager().add(player);
        }
        world->getParameters().setSeed(seed);
        world->getResearchTree().generate();
        world->getGenerator().generate();
        world->setSuppressMessageSending(false);
    }

    // A scene on the world as it stands, built, after the world's creation messages.
    void makeSceneOnWorld() {
        Window& window = Window::get();
        scene = std::make_unique<tarsune::client::scene::WorldScene>(*world, window.getVideo(),
                                                                     *window.getVideo().getHeightfieldManager(),
                                                                     core, audio, &window.getInput());
        scene->setSoundListener(&soundsPlayed);
        scene->build();
        world->sendCreationMessages();
    }

    void frame(unsigned int elapsed = 17) {
        scene->update(elapsed);
        orvek::video::Renderer& renderer = *Window::get().getVideo().getRenderer();
        Window::get().getVideo().getDisplay()->getFBO().bind();
        renderer.setViewport(orvek::core::Vector(0, 0), orvek::core::Vector(WIDTH, HEIGHT));
        renderer.setClearColor(orvek::core::Color(0.05f, 0.07f, 0.1f, 1.0f));
        renderer.clearColorAndDepthBuffer();
        scene->render();
        glFinish();
    }

    // What the scene's objects play; it outlives the scene.
    SoundRecorder soundsPlayed;
    std::unique_ptr<tarsune::client::scene::WorldScene> scene;
    orvek::core::Core* core = nullptr;
    orvek::audio::Audio* audio = nullptr;
};

} // namespace maptesting
