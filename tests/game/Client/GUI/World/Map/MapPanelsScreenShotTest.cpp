// The map panels drawn for real in a 1024 by 768 window and saved for a
// person to look at: a selected unit with its orders, the turn buttons, the
// minimap frame, the events list and the events panel.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/Label.h"
#include "game/Client/Scene/GroundView.h"
#include "engine/Video/Display.h"
#include "engine/Video/FBO.h"
#include "engine/Video/Renderer.h"
#include "game/Client/GUI/World/EventsPanel.h"
#include "game/Client/GUI/World/Map/EventsList.h"
#include "engine/GUI/List.h"
#include "game/Client/GUI/World/Map/ArmyPanel.h"
#include "game/Client/GUI/World/Map/BattlePanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/PlayersPanel.h"
#include "game/Client/GUI/World/Map/RefitPanel.h"
#include "game/Client/GUI/World/Map/TerritoryHint.h"
#include "game/Client/GUI/World/Map/SelectionPanel.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/World/Event.h"
#include "game/World/EventManager.h"
#include "game/World/UnitType.h"
#include "game/World/FactionManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ClientGUITesting.h"
#include "tests/game/Client/GUI/ShippedTexts.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"

namespace {

using tarsune::world::Event;

// The tests here set up a situation, let frames pass until the panels have settled and save a
// picture. Their assertions mostly make sure that the panel in question is really open, as the
// look itself is left to a person.
class MapPanelsScreenShotTest : public worldmodestesting::WorldModesTest {
protected:
    bool drawsForReal() const override { return true; }

    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        // The pictures of the data set, as a real game's units and factions have.
        writeGame("Units/Marine.xml", "<unit category=\"Tank\" field=\"Land\" icon=\"Units/Trooper1\" movement=\"3\" "
                                      "power=\"1\" sight=\"2\" upkeep=\"1\"><orders><order name=\"Move\"/>"
                                      "<order name=\"Attack\"/><order name=\"Drop\"/></orders></unit>");
        // Orders marked as additional go to the selection panel's separate pane, the others to its
        // main row, so this type fills both in the picture.
        writeGame("Units/Trooper.xml",
                  "<unit category=\"Tank\" field=\"Land\" icon=\"Units/Trooper0\" movement=\"3\" power=\"4\" "
                  "sight=\"2\" upkeep=\"1\">"
                  "<orders><order name=\"Move\"/><order name=\"Attack\"/><order name=\"Skip\"/>"
                  "<order name=\"Heal\"/><order name=\"Guard\"/><order name=\"BuildCity\"/>"
                  "<order name=\"HoldPosition\"/><order name=\"Disband\" additional=\"true\"/>"
                  "<order name=\"DestroyImprovement\" additional=\"true\"/></orders></unit>");
        language->set("Units/Trooper", "Trooper");
        writeGame("Units/Ranger.xml",
                  "<unit category=\"Tank\" cost=\"30\" field=\"Land\" icon=\"Units/Tank0\" movement=\"3\" "
                  "power=\"6\" sight=\"2\" "
                  "upkeep=\"1\"><orders><order name=\"Move\"/><order name=\"Attack\"/></orders></unit>");
        language->set("Units/Ranger", "Ranger");
        // A colonist whose founding order checks its moves and the site.
        writeGame("Units/Pioneer.xml",
                  "<unit category=\"Colonizer\" field=\"Land\" icon=\"Units/Trooper1\" movement=\"2\" power=\"1\" "
                  "sight=\"1\" upkeep=\"1\"><orders><order name=\"Move\"><actions><move/></actions></order>"
                  "<order name=\"BuildCity\"><actions><checkForMovement/><buildCity/></actions></order>"
                  "</orders></unit>");
        language->set("Units/Pioneer", "Pioneer");
        writeGame("Features/City.xml", "<feature type=\"City\"/>");
        writeGame("Factions/Concord.xml", "<faction color=\"Blue\" icon=\"Factions/Concord\"/>");
        writeGame("Factions/Dawn.xml", "<faction color=\"Red\" icon=\"Factions/Bastion\"/>");
    }

    // Draws the GUI, saves it under the name and returns the RGB rows, bottom first.
    std::vector<unsigned char> shoot(const std::string& name) {
        gui->render();
        // The display's own frame buffer is bound after rendering so that the pixels are read from
        // the finished picture; the renderer is set back to the default target once both reads are
        // done.
        video->getDisplay()->getFBO().bind();
        std::vector<unsigned char> pixels = video->getRenderer()->getPixels(orvek::core::Vector(1024.0f, 768.0f));
        EXPECT_TRUE(video->getDisplay()->capturePNG((clientguitesting::screenshotFolder() / name).string()));
        video->getRenderer()->setFBO(nullptr);
        return pixels;
    }

    // Makes an event of the current turn for every player, with the tile's ID as four bytes of
    // data. It goes into the event manager before EVENT_CREATED is sent, so that whoever handles
    // the message finds it there already. The pointer is handed over and not deleted here.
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
    // A kill: the unit type's picture, then the names as written.
    tarsune::world::Unit& rover = addUnitWith("Marine", "None", "None", 8, 3, *human);
    rover.setName("Rover <b>1</b>");
    // The first two texts are the names, the next four the damage figures, the seventh tells
    // whether the player's unit died and the ninth is the place. The first name starts with an
    // icon tag, followed by a name holding markup signs that have to be shown as letters.
    announce(Event::UnitKilledUnit,
             {rover.getType()->getIconTag(16) + " " + rover.getName(), "Mind Worm Bug", "1", "2", "0", "0", "0", "1",
              "Forum"},
             4, 4);
    frames(90);
    // The turn report of the fully explored test map stays out of the pictures.
    dismissReportAndTip();
    shoot("MapPanels.png");

    tarsune::client::gui::world::EventsPanel& panel = *hud().getEventsPanel();
    panel.setVisible(true, true);
    frames(60);
    dismissReportAndTip();
    ASSERT_TRUE(panel.isVisible());
    shoot("EventsPanel.png");
    // Four events were announced in one turn, and the panel adds a heading for the turn, so more
    // than three items must be listed.
    EXPECT_GT(panel.getEventsList()->getItemCount(), 3u);
}

TEST_F(MapPanelsScreenShotTest, ARefusedFoundingAndARefusedMove) {
    tarsune::client::gui::world::map::MapHUD& map = *hud().getMapHUD();
    addCity(3, 3, *human);
    tarsune::world::Unit& pioneer = addUnitWith("Pioneer", "None", "None", 5, 3, *human);
    pioneer.setName("Pathfinder");
    // The tile is turned into water, which a unit of the Land field cannot enter, so the right
    // click below ends in a refusal message instead of a move.
    at(12, 8).setLand(false);
    map.setSelection(&pioneer, false, true);
    dismissReportAndTip();
    // The right-click onto water, then the greyed founding order's hint.
    using tarsune::client::scene::GroundView;
    map.onGroundNotification(GroundView::Notification::RIGHT_PRESS, &at(12, 8));
    // The order is given by the pair of press and release on the same tile, as with a real right
    // click.
    map.onGroundNotification(GroundView::Notification::RIGHT_RELEASE, &at(12, 8));
    orvek::gui::ImageButton* found = map.getSelectionPanel()->getOrderButton("BuildCity");
    ASSERT_NE(found, nullptr);
    ASSERT_FALSE(found->isEnabled());
    gui->showHint(found->getHint());
    // The hint and the refusal message fade in separately. The picture waits for a moment when
    // both are fully opaque, as a shot taken at once would catch them half transparent.
    ASSERT_TRUE(runUntil([&] {
        return gui->getHintObject()->getBlendFactor() == 1.0 && hud().getMessageLabel()->getBlendFactor() == 1.0;
    }));
    shoot("RefusedFoundingAndMove.png");
    gui->showHint(nullptr);
}

TEST_F(MapPanelsScreenShotTest, TheBattlePreviewTheArmyTheHintTheRefitAndThePlayers) {
    using tarsune::world::WorldMessage;
    tarsune::client::gui::world::map::MapHUD& map = *hud().getMapHUD();
    human->setFaction(&world->getFactionManager().get("Dawn"));
    computer->setFaction(&world->getFactionManager().get("Concord"));
    // The two players must be at war before the preview is asked for, so that moving onto the
    // neighbour's tile counts as an attack.
    enterWar(*human, *computer);
    addCity(3, 3, *human);
    tarsune::world::Unit& vanguard = addUnitWith("Trooper", "None", "None", 3, 3, *human);
    vanguard.setName("Vanguard");
    addUnitWith("Trooper", "None", "None", 3, 3, *human).setName("Second Wave");
    addUnitWith("Marine", "None", "None", 3, 3, *human).setName("Scout");
    tarsune::world::Unit& enemy = addUnitWith("Marine", "None", "None", 4, 3, *computer);
    enemy.setName("Warden");
    enemy.setHealth(0.6);
    map.setSelection(&vanguard, false, true);

    // The attack on the neighbour, over the army of the selected stack.
    map.getBattlePanel()->refresh(&at(4, 3));
    frames(60);
    ASSERT_TRUE(map.getBattlePanel()->isVisible());
    ASSERT_TRUE(map.getArmyPanel()->isVisible());
    dismissReportAndTip();
    // Nothing changes between the two shots: the same screen is saved under two names, once for
    // each panel to be looked at.
    shoot("BattlePreview.png");
    shoot("ArmyPanel.png");
    // The same preview in German, whose words are longer.
    shippedtexts::useShippedTexts(*language, "German", "GUI.xml");
    vanguard.setName("Schützentrupp");
    // The panel takes its texts when it is refreshed, so the new language and name need another
    // refresh, and then frames for the layout, before the shown lines can be counted. A name too
    // wide for its label would wrap and give a fourth line.
    map.getBattlePanel()->refresh(&at(4, 3));
    frames(2);
    for (const orvek::gui::Label* name : {map.getBattlePanel()->getAttackerNameLabel(),
                                          map.getBattlePanel()->getDefenderNameLabel()}) {
        // The pictures, the name and the power, each on one line.
        EXPECT_EQ(name->getShownText().getLines().size(), 3u) << name->getShownText().toString();
    }
    shoot("BattlePreviewGerman.png");
    // English and the old name come back here so that the later pictures are not half German.
    shippedtexts::useShippedTexts(*language, "English", "GUI.xml");
    vanguard.setName("Vanguard");
    map.getBattlePanel()->refresh(&at(4, 3));
    EXPECT_EQ(map.getArmyPanel()->getList()->getItemCount(), 3u);

    // The hint of the enemy's tile, beside the mouse.
    map.getBattlePanel()->refresh(nullptr);
    at(4, 3).addFeature("Fungus", 3);
    map.getTerritoryHint()->setTerritory(&at(4, 3));
    frames(40);
    dismissReportAndTip();
    shoot("TerritoryHint.png");
    map.getTerritoryHint()->setTerritory(nullptr);

    // The refit of the stack in the city to a design of the same kind.
    tarsune::world::UnitDesignManager::Designs designs;
    designs.push_back(std::make_unique<tarsune::world::UnitDesign>(*world, "Pathfinder-Ranger+None+None+None"));
    designs.push_back(std::make_unique<tarsune::world::UnitDesign>(*world, "Vanguard Mk II-Marine+None+None+None"));
    // The designs are moved into the manager, so the local vector must not be used after this
    // line.
    human->getUnitDesignManager().apply(std::move(designs));
    human->setCredits(40.0);
    // All of the human's units stand on the city's tile, so the whole list can be selected as one
    // stack for the refit.
    map.setSelection(human->getUnits(), false, true);
    map.getRefitPanel()->setVisible(true, true);
    map.getRefitPanel()->getList()->setSelectedItemID(0, true);
    frames(60);
    dismissReportAndTip();
    shoot("RefitPanel.png");
    map.getRefitPanel()->setVisible(false, true);

    // A game of three people, one of them still deciding.
    third->setFaction(&world->getFactionManager().get("Concord"));
    human->setName("Ada");
    computer->setName("Brannoc");
    third->setName("Cy");
    world->getParameters().setMultiplayer(true);
    world->sendMessage(WorldMessage::PARAMETERS_CHANGED, nullptr);
    const double pings[] = {0.021, 0.12, 0.6};
    int i = 0;
    for (tarsune::world::Player* player : {human, computer, third}) {
        player->setHumanControlled(true);
        // The computer player is the one left undecided; the other two are marked ready. The three
        // pings, from 0.021 to 0.6, make the rows differ.
        player->setReady(player != computer);
        player->setPing(pings[i++]);
        world->sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
    // The players panel has only just come into play, so the map's panels are laid out again
    // before the picture.
    map.align();
    frames(60);
    ASSERT_TRUE(map.getPlayersPanel()->isVisible());
    dismissReportAndTip();
    shoot("PlayersPanel.png");
}

} // namespace
