#pragma once

// Shared by the tests of the map and city modes: the real world library
// (the route-search world with units that carry orders, drop pods and colony
// pods, two players and a third) under a headless GUI root of 1024 by 768
// whose network's connection 0 reaches a loopback server, so that every
// command the HUDs send can be read back byte by byte.

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio/Audio.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Skin.h"
#include "engine/Input/Input.h"
#include "engine/Video/Display.h"
#include "engine/Video/FontManager.h"
#include "engine/Video/ShaderManager.h"
#include "engine/Video/StringStyleManager.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/Game/Game.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "tests/engine/Audio/OpenALTesting.h"
#include "tests/engine/GUI/GUITesting.h"
#include "tests/engine/Network/NetworkTestSupport.h"
#include "tests/engine/Video/VideoTesting.h"
#include "tests/game/Client/GUI/World/ReportAndTipTesting.h"
#include "tests/game/World/MoveTesting.h"

namespace worldmodestesting {

using networktest::Sent;
using networktest::str;
using networktest::u16;

// A packet's bytes, one a value.
inline std::string bytes(std::initializer_list<unsigned int> values) {
    std::string result;
    for (unsigned int value : values) {
        result.push_back(static_cast<char>(value));
    }
    return result;
}

class WorldModesTest : public tarsune::testing::MoveTest {
protected:
    void writeMoreContent() override {
        MoveTest::writeMoreContent();
        writeGame("Operations/ColonyPod.xml",
                  tarsune::testing::operationText("DropPod", "", "<orders><order name=\"Deploy\"/></orders>"));
    }

    void SetUp() override {
        MoveTest::SetUp();
        loadMoveWorld();
        language->setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/English/");
        for (const char* name : {"Pod", "ColonyPod"}) {
            language->set(std::string("Operations/") + name, name);
        }
        world->setControllerID(static_cast<int>(human->getID()));
        for (tarsune::world::Territory* territory : world->getTerritoryManager().getItems()) {
            human->addSightedTerritory(*territory);
        }
        ASSERT_TRUE(pair.connected());
        core = std::make_unique<orvek::core::Core>(1, arguments);
        core->getLanguageManager()->setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/English/");
        input = std::make_unique<orvek::input::Input>();
        video = std::make_unique<orvek::video::Video>(*input);
        if (drawsForReal()) {
            orvek::video::Display& display = *video->getDisplay();
            display.setMinResolution(orvek::video::Display::Resolution(1.0f, 1.0f));
            display.setMode(orvek::video::Display::WINDOWED, orvek::video::Display::Resolution(1024.0f, 768.0f));
            videotesting::keepGraphicsDriverLoaded();
        }
        skin = std::make_unique<orvek::gui::Skin>("Default", guitesting::skinPath());
        skin->bind();
        video->getShaderManager()->setFromDirectory(guitesting::dataDirectory() + "Video/Shaders/", 1);
        video->getTextureManager()->setFromDirectory(guitesting::dataDirectory() + "Video/Textures/", 1);
        // The fonts and text styles of the settings' default font style, as the game loads them.
        tarsune::client::game::Game::setFontStyle(*video->getFontManager(), *video->getStringStyleManager(), 0);
        video->getFontManager()->setFromDirectory(guitesting::dataDirectory() + "Video/Fonts/", 1);
        video->getStringStyleManager()->setFromDirectory(guitesting::dataDirectory() + "Video/Fonts/", 1);
        if (drawsForReal()) {
            video->getDisplay()->buildResources();
        }
        // The world screen's music plays on OpenAL Soft's null driver.
        audio = std::make_unique<orvek::audio::Audio>();
        gui = std::make_unique<orvek::gui::GUI>(*video, *input, audio.get(), core.get(), &pair.clientNetwork,
                                                cinematicsModule());
        // The world screen's panels build their rows with the client's factory.
        gui->setFactory(new tarsune::client::gui::GUIFactory(*gui, *world));
        gui->setDimension(orvek::core::Vector(1024.0f, 768.0f));
        if (!drawsForReal()) {
            gui->setPainter(new guitesting::RecordingPainter(*video, *input, script));
        }
        gui->setTickSource([this] { return now; });
        gui->init();
        screen = new tarsune::client::gui::world::WorldScreen(*gui, *world);
        gui->addChild(screen);
        screen->setVisible(true, false);
        screen->setBlendFactor(1.0);
        hud().setDimension(orvek::core::Vector(1024.0f, 768.0f));
        hud().getMapHUD()->align();
        hud().getCityHUD()->align();
        frames(1);
    }

    void TearDown() override {
        gui.reset();
        skin.reset();
        video.reset();
        input.reset();
        core.reset();
        MoveTest::TearDown();
    }

    // A real window of 1024 by 768 and the GUI's own painter, for screenshots.
    virtual bool drawsForReal() const { return false; }
    // The clips the GUI plays; none unless a fixture loads them.
    virtual orvek::cinematics::Cinematics* cinematicsModule() const { return nullptr; }

    tarsune::client::gui::world::WorldHUD& hud() const { return *screen->getHUD(); }

    void frames(unsigned int count) {
        for (unsigned int i = 0; i < count; ++i) {
            now += 16;
            gui->runFrame();
        }
    }

    // Runs frames until the condition holds, for up to the given real time;
    // false when it never did.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            frames(1);
        }
        return true;
    }

    // Closes the turn report and the tip (or only one of them) and runs
    // frames until they are gone, for a picture of what lies under them.
    void dismissReportAndTip(bool report = true, bool tip = true) {
        ASSERT_TRUE(reportandtiptesting::dismiss(hud(), [this] { frames(1); }, report, tip))
            << "the turn report or the tip stays open";
    }

    // Holds the keys down (or lets them go) through the GUI's input.
    void keys(const std::vector<int>& pressed, const std::vector<int>& released = {}) {
        script.frame();
        for (int key : pressed) {
            script.keyPress(key);
        }
        for (int key : released) {
            script.keyRelease(key);
        }
        frames(1);
    }

    // Everything the server received since the last call, keep-alives left out.
    std::vector<Sent> received() {
        pair.client().sendMessages();
        std::vector<Sent> result;
        for (;;) {
            orvek::network::NetworkMessage message =
                networktest::next(pair.serverNetwork, pair.server(), -1, std::chrono::milliseconds(300));
            if (!message) {
                return result;
            }
            result.push_back({message.getCommand(), message.getPayload()});
        }
    }

    networktest::ClockGuard clock;
    networktest::LoopbackPair pair;
    unsigned int now = 1000;
    guitesting::ScriptedInput script;
    char program[9] = "Tarsune";
    char* arguments[2] = {program, nullptr};
    audiotest::NullDriver driver;
    std::unique_ptr<orvek::core::Core> core;
    std::unique_ptr<orvek::audio::Audio> audio;
    std::unique_ptr<orvek::input::Input> input;
    std::unique_ptr<orvek::video::Video> video;
    std::unique_ptr<orvek::gui::Skin> skin;
    std::unique_ptr<orvek::gui::GUI> gui;
    tarsune::client::gui::world::WorldScreen* screen = nullptr;
};

} // namespace worldmodestesting
