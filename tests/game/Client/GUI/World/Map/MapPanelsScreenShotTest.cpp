// The map panels drawn for real in a 1024 by 768 window and saved for a
// person to look at: a selected unit with its orders, the turn buttons, the
// minimap frame, the events list and the events panel.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "game/Client/GUI/World/EventsPanel.h"
#include "game/Client/GUI/World/Map/EventsList.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/SelectionPanel.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/Unit.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using tarsune::world::Event;

class MapPanelsScreenShotTest : public worldmodestesting::WorldModesTest {
protected:
    bool drawsForReal() const override { return true; }

    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        writeGame("Units/Trooper.xml",
                  "<unit category=\"Tank\" field=\"Land\" movement=\"3\" power=\"4\" sight=\"2\" upkeep=\"1\">"
                  "<orders><order name=\"Move\"/><order name=\"Attack\"/><order name=\"Skip\"/>"
                  "<order name=\"Heal\"/><order name=\"Guard\"/><order name=\"BuildCity\"/>"
                  "<order name=\"HoldPosition\"/><order name=\"Disband\" additional=\"true\"/>"
                  "<order name=\"DestroyImprovement\" additional=\"true\"/></orders></unit>");
        language->set("Units/Trooper", "Trooper");
    }

    // Draws the GUI, saves it under the name and returns the RGB rows, bottom first.
    std::vector<unsigned char> shoot(const std::string& name) {
        gui->render();
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(orvek::core::Vector(1024.0f, 768.0f));
        EXPECT_TRUE(video->getDisplay()->capturePNG((clientguitesting::screenshotFolder() / name).string()));
        video->getRenderer()->setFBO(nullptr);
        return pixels;
    }

    void announce(unsigned int type, std::vector<std::string> texts, int x, int y) {
        auto* event = new Event(type, world->getParameters().getTurn(), Event::EVERY_PLAYER);
        for (const std::string& text : texts) {
            event->addString(text);
        }
        event->getData().encode(at(x, y).getID(), 4);
        world->getEventManager().add(event);
        world->sendMessage(tarsune::world::WorldMessage::EVENT_CREATED, event);
    }
};

TEST_F(MapPanelsScreenShotTest, ASelectedUnitTheTurnButtonsTheEventsAndTheEventsPanel) {
    world->getParameters().setTurn(4);
    tarsune::world::Unit& unit = addUnitWith("Trooper", "None", "None", 3, 3, *human);
    unit.setName("Vanguard");
    unit.setHealth(0.7);
    addUnitWith("Trooper", "None", "None", 6, 3, *human);
    tarsune::client::gui::world::map::MapHUD& map = *hud().getMapHUD();
    map.getTurnButton()->refresh();
    map.setSelection(&unit, false, true);
    announce(Event::EnemyDetected, {"Mindworm", "Delta"}, 4, 4);
    announce(Event::CityGrown, {"Avalon"}, 4, 4);
    announce(Event::UnitDisbanded, {"Scout"}, 5, 5);
    frames(90);
    shoot("MapPanels.png");

    tarsune::client::gui::world::EventsPanel& panel = *hud().getEventsPanel();
    panel.setVisible(true, true);
    frames(60);
    shoot("EventsPanel.png");
    EXPECT_GT(panel.getEventsList()->getItemCount(), 3u);
}

} // namespace
