// The map panels around the selection over the real world library and a
// headless GUI root: the battle preview's figures, colours and visibility,
// the players panel of a multiplayer game, the territory hint's text, the
// refit panel's designs, prices and REFIT_UNIT commands, the army panel's
// rows and selection, and the unit name box keeping its keys from the chat.

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Color.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Component.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Hint.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/List.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Input.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/String.h"
#include "engine/Video/Text.h"
#include "engine/Video/Video.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/ProductionListItem.h"
#include "game/Client/GUI/World/Map/ArmyPanel.h"
#include "game/Client/GUI/World/Map/BattlePanel.h"
#include "game/Client/GUI/World/Map/EventsList.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/PlayersPanel.h"
#include "game/Client/GUI/World/Map/RefitPanel.h"
#include "game/Client/GUI/World/Map/SelectionPanel.h"
#include "game/Client/GUI/World/Map/TerritoryHint.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/Core/Command.h"
#include "game/World/FactionManager.h"
#include "game/World/Feature.h"
#include "game/World/Combat.h"
#include "game/World/Operation.h"
#include "game/World/OperationTypeManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitDesign.h"
#include "game/World/UnitDesignManager.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/ShippedTexts.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"
#include "tests/support/LoggerState.h"

namespace {

using orvek::input::Key;
using tarsune::client::gui::world::map::ArmyPanel;
using tarsune::client::gui::world::map::BattlePanel;
using tarsune::client::gui::world::map::MapHUD;
using tarsune::client::gui::world::map::PlayersPanel;
using tarsune::client::gui::world::map::RefitPanel;
using tarsune::client::gui::world::map::TerritoryHint;
using tarsune::core::Command;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;
using worldmodestesting::Sent;
using worldmodestesting::str;
using worldmodestesting::u16;

// The visibility messages a component sent, in order.
class VisibilityRecorder : public orvek::core::Messenger {
public:
    void onMessage(const orvek::core::Message& message) override {
        if (message == orvek::gui::MessageType::SHOWN || message == orvek::gui::MessageType::HIDDEN) {
            types.push_back(message.getType());
        }
    }
    std::vector<unsigned int> types;
};

// A widget that every key reaches unless someone before it takes it, as the
// chat box does with Enter.
class KeyWitness : public orvek::gui::Component {
public:
    explicit KeyWitness(orvek::gui::GUI& gui)
        : orvek::gui::Component(gui, orvek::core::Vector(0.0f, 0.0f), orvek::core::Vector(0.0f, 0.0f)) {
        setForceHandle(true);
    }
    bool handle() override {
        const orvek::input::Keyboard& keyboard = *getInput().getKeyboard();
        if (keyboard.isKeyPress(Key::ENTER)) {
            ++enters;
            return true;
        }
        return false;
    }
    int enters = 0;
};

class MapSidePanelsTest : public worldmodestesting::WorldModesTest {
protected:
    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        const std::string orders = "<orders><order name=\"Move\"/><order name=\"Attack\"/></orders>";
        // A splash attacker and a unit type with a price, for the designs.
        writeGame("Units/Mortar.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"3\" power=\"2\" sight=\"2\" "
                                      "upkeep=\"1\"><attributes><attribute name=\"SplashAttack\"/></attributes>" +
                                          orders + "</unit>");
        writeGame("Units/Trooper.xml", "<unit category=\"Tank\" cost=\"12.9\" field=\"Land\" movement=\"3\" "
                                       "power=\"2\" sight=\"2\" upkeep=\"1\">" + orders + "</unit>");
        writeGame("Operations/Strike.xml",
                  tarsune::testing::operationText("Missile", "power=\"4\"", "<orders><order name=\"Deploy\"/></orders>"));
        writeGame("Operations/Blast.xml",
                  tarsune::testing::operationText("Missile", "power=\"4\"",
                                                  "<orders><order name=\"Deploy\"><actions><damage radius=\"1\"/>"
                                                  "</actions></order></orders>"));
        writeGame("Operations/Dud.xml",
                  tarsune::testing::operationText("Missile", "", "<orders><order name=\"Deploy\"/></orders>"));
        // Features for the hint: a timed one, a lasting one and a hidden one.
        auto effect = [](const std::string& effects) {
            return "<feature type=\"Effect\"><modifiers><modifier><effects>" + effects +
                   "</effects></modifier></modifiers></feature>";
        };
        writeGame("Features/Crater.xml", effect("<productionPerTurn add=\"0.25\"/>"));
        writeGame("Features/Ash.xml", "<feature type=\"Modification\"/>");
        writeGame("Features/Veil.xml", "<feature type=\"Effect\" hidden=\"true\"/>");
        // One yield each, for the hint's yield pieces.
        const std::vector<std::pair<std::string, std::string>> yields = {
            {"Orchard", "<foodPerTurn add=\"1.5\"/>"},
            {"Grove", "<foodPerTurn add=\"2\"/>"},
            {"Lode", "<mineralsPerTurn add=\"0.25\"/>"},
            {"Spring", "<growth add=\"1.5\"/>"},
            {"Forge", "<productionPerTurn add=\"0.257\"/>"},
            {"Bump", "<productionPerTurn add=\"0.25\"/>"},
            {"Dent", "<productionPerTurn sub=\"0.25\"/>"},
            {"Stall", "<productionPerTurn sub=\"1\"/>"},
            {"Blight", "<researchPerTurn sub=\"0.257\"/>"},
            {"Market", "<creditsPerTurn add=\"0.5\"/>"},
            {"Shrine", "<morale add=\"2\"/><pollution add=\"0.4\"/>"},
        };
        for (const auto& [name, effects] : yields) {
            writeGame("Features/" + name + ".xml", effect(effects));
            language->set("Features/" + name, name);
        }
        for (const char* name : {"Mortar", "Trooper"}) {
            language->set(std::string("Units/") + name, name);
        }
        for (const char* name : {"Strike", "Blast", "Dud"}) {
            language->set(std::string("Operations/") + name, name);
        }
        for (const char* name : {"Crater", "Ash", "Veil"}) {
            language->set(std::string("Features/") + name, name);
        }
        language->set("Weapons/Gun", "Gun");
        writeGame("Factions/Concord.xml", "<faction color=\"Blue\"/>");
        writeGame("Factions/Dawn.xml", "<faction color=\"Red\"/>");
    }

    void SetUp() override {
        WorldModesTest::SetUp();
        screen->setInteractive(true);
        human->setFaction(&world->getFactionManager().get("Dawn"));
        for (tarsune::world::Player* player : {computer, third}) {
            player->setFaction(&world->getFactionManager().get("Concord"));
        }
    }

    MapHUD& map() const { return *hud().getMapHUD(); }
    BattlePanel& battle() const { return *map().getBattlePanel(); }
    RefitPanel& refit() const { return *map().getRefitPanel(); }
    ArmyPanel& army() const { return *map().getArmyPanel(); }
    std::string text(const std::string& key) const { return language->get(key); }
    Unit& unit(const std::string& type, int x, int y, tarsune::world::Player& owner) {
        return addUnitWith(type, "None", "None", x, y, owner);
    }
    static std::string caption(const orvek::gui::Label* label) {
        return label != nullptr ? label->getCaption().toString() : std::string();
    }
    static std::string hintOf(const orvek::gui::Component& component) {
        return caption(dynamic_cast<const orvek::gui::Label*>(component.getHint()));
    }
    static bool contains(const std::string& haystack, const std::string& needle) {
        return haystack.find(needle) != std::string::npos;
    }
    tarsune::world::Operation& operation(const std::string& type, tarsune::world::Player& owner) {
        auto* made = new tarsune::world::Operation(*world, world->getOperationTypeManager().get(type), owner);
        world->getOperationManager().add(made);
        return *made;
    }
    // The player's designs, replacing what the player had.
    void designs(const std::vector<std::string>& names) {
        tarsune::world::UnitDesignManager::Designs made;
        for (const std::string& name : names) {
            made.push_back(std::make_unique<tarsune::world::UnitDesign>(*world, name));
        }
        human->getUnitDesignManager().apply(std::move(made));
    }
    // Every tile in the player's sight again, as new units narrow it.
    void sightAll() {
        for (tarsune::world::Territory* territory : world->getTerritoryManager().getItems()) {
            human->addSightedTerritory(*territory);
        }
    }
    // Heading, list, bottom line and buttons stand in that order inside the
    // refit panel, the buttons inside their bar.
    void refitRowsInsidePanel() const {
        float top = 0.0f;
        for (orvek::gui::Component* part : std::vector<orvek::gui::Component*>{
                 refit().getHeadingLabel(), refit().getList(), refit().getBottomLabel(), refit().getButtonBar()}) {
            EXPECT_GE(part->getPosition().getY(), top);
            top = part->getPosition().getY() + part->getDimension().getY();
        }
        EXPECT_LE(top, refit().getContent().getDimension().getY());
        for (orvek::gui::Button* button :
             {refit().getOKButton(), refit().getWorkshopButton(), refit().getCancelButton()}) {
            EXPECT_LE(button->getPosition().getY() + button->getDimension().getY(),
                      refit().getButtonBar()->getDimension().getY());
        }
    }
    std::vector<std::string> offered() const {
        std::vector<std::string> names;
        for (const orvek::gui::AbstractListItem* row : refit().getList()->getItems()) {
            names.push_back(row->getName());
        }
        return names;
    }
};

// ---------------------------------------------------------------- battle preview

TEST_F(MapSidePanelsTest, TheBattlePreviewRoundsAndColoursItsFigures) {
    // Equal to the reference is yellow: even odds, full efficiency, a power at its base.
    struct Colour {
        double value, reference;
        const char* expected;
    };
    for (const Colour& c : {Colour{0.5, 0.5, "<style color='Yellow'/>"}, Colour{1.0, 1.0, "<style color='Yellow'/>"},
                            Colour{0.51, 0.5, "<style color='Green'/>"}, Colour{0.99, 1.0, "<style color='Red'/>"}}) {
        EXPECT_EQ(BattlePanel::getColor(c.value, c.reference), c.expected) << c.value;
    }
    struct Case {
        const char* name;
        double victory, efficiency, attackerCasualties, power, base;
        std::vector<std::string> header;
        std::vector<std::string> headerNot;
        std::string casualties;
        std::string nameLine;
    };
    const std::string victory = text("GUI/VictoryChance") + ": ";
    const std::string efficiency = text("GUI/Efficiency") + ": ";
    const Case cases[] = {
        {"even odds, full efficiency, a power of 12", 0.5, 1.0, 0.125, 12.0, 12.0,
         {victory + "50%<br/>", efficiency + "100%"}, {}, "13%", "12.0 (12.0)"},
        {"better and worse", 0.51, 1.2, 0.0, 9.94, 10.0, {victory + "51%", efficiency + "120%"}, {},
         "0%", "9.9 (10.0)"},
        {"no victory line below 0", -1.0, 0.8, 1.0, 3.0, 2.0, {efficiency + "80%"}, {victory}, "100%",
         "3.0 (2.0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle().refresh(c.victory, c.efficiency, c.attackerCasualties, 0.0, orvek::video::Text("Rex"), c.power,
                         c.base, "", orvek::video::Text(""), -1.0, -1.0, "Defenders");
        const std::string header = caption(battle().getHeaderLabel());
        for (const std::string& piece : c.header) {
            EXPECT_TRUE(contains(header, piece)) << header;
        }
        for (const std::string& piece : c.headerNot) {
            EXPECT_FALSE(contains(header, piece)) << header;
        }
        EXPECT_EQ(caption(battle().getAttackerCasualtiesLabel()), text("GUI/EstimatedCasualties") + ": " + c.casualties);
        EXPECT_TRUE(contains(caption(battle().getAttackerNameLabel()), c.nameLine))
            << caption(battle().getAttackerNameLabel());
        // Without a defender title the name line is empty; the defenders text stays.
        EXPECT_EQ(caption(battle().getDefenderNameLabel()), "");
        EXPECT_EQ(caption(battle().getDefenderPropertiesLabel()), "Defenders");
    }
}

// Each side's casualties in the preview are the combat estimate's figure for that side.
TEST_F(MapSidePanelsTest, TheBattlePreviewShowsEachSidesCasualtiesOfTheCombatEstimate) {
    tarsune::world::Territory& target = at(5, 3);
    Unit& enemy = addUnitWith("Marine", "None", "Plate", 5, 3, *computer);
    Unit& attacker = unit("Marine", 4, 3, *human);
    enterWar(*human, *computer);
    sightAll();
    map().setSelection(&attacker, false, true);
    battle().refresh(&target);
    ASSERT_TRUE(battle().isVisible());
    const tarsune::world::Combat::Outcome outcome = tarsune::world::Combat::getOutcome(attacker, enemy);
    const auto shown = [this](double fraction) {
        return text("GUI/EstimatedCasualties") + ": " + std::to_string(std::lround(fraction * 100.0)) + "%";
    };
    // The two sides' figures differ, so that a swap shows.
    ASSERT_NE(shown(outcome.attackerCasualties), shown(outcome.defenderCasualties));
    EXPECT_EQ(caption(battle().getAttackerCasualtiesLabel()), shown(outcome.attackerCasualties));
    EXPECT_EQ(caption(battle().getDefenderCasualtiesLabel()), shown(outcome.defenderCasualties));
}

TEST_F(MapSidePanelsTest, TheBattlePreviewShowsTheVictoryLineOnlyForAFightWithRetaliation) {
    tarsune::world::Territory& target = at(5, 3);
    Unit& enemy = unit("Marine", 5, 3, *computer);
    enemy.setName("Brute");
    struct Case {
        const char* name;
        std::string attacker;
        bool operation;
        bool victoryLine;
        bool defenderName;
    };
    const Case cases[] = {
        {"an ordinary attack", "Marine", false, true, true},
        {"no retaliation", "Sniper", false, false, true},
        {"a splash attack", "Mortar", false, false, false},
        {"an operation", "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.operation) {
            enterWar(*human, *computer);
            sightAll();
            map().setSelection(&operation("Strike", *human));
        } else {
            Unit& attacker = unit(c.attacker, 4, 3, *human);
            attacker.setName("Rex <b>");
            map().setSelection(&attacker, false, true);
        }
        // At war once the players have met.
        enterWar(*human, *computer);
        sightAll();
        battle().refresh(&target);
        ASSERT_TRUE(battle().isVisible());
        EXPECT_EQ(contains(caption(battle().getHeaderLabel()), text("GUI/VictoryChance")), c.victoryLine);
        EXPECT_TRUE(contains(caption(battle().getHeaderLabel()), text("GUI/Efficiency")));
        EXPECT_EQ(contains(caption(battle().getDefenderNameLabel()), "Brute"), c.defenderName);
        const std::string attacker = caption(battle().getAttackerNameLabel());
        // A player's name stays text, never markup.
        EXPECT_TRUE(contains(attacker, c.operation ? "Strike" : "Rex <b>")) << attacker;
        EXPECT_TRUE(contains(attacker, "Attributes/Power")) << attacker;
        // The pane stands on its anchor, growing upwards.
        EXPECT_EQ(battle().getPosition().getY() + battle().getDimension().getY(), battle().getAnchorPosition().getY());
    }
}

// A strike with a blast previews everything the blast hits: the player's own
// unit beside the target lowers the efficiency a strike on the target alone
// shows, and its losses join the casualties.
TEST_F(MapSidePanelsTest, TheStrikePreviewCountsTheWholeBlast) {
    tarsune::world::Territory& target = at(5, 3);
    unit("Marine", 5, 3, *computer);
    unit("Marine", 4, 3, *human);
    enterWar(*human, *computer);
    sightAll();
    const auto whole = [](double fraction) { return std::to_string(std::lround(fraction * 100.0)) + "%"; };
    std::map<std::string, std::string> headers;
    for (const char* type : {"Strike", "Blast"}) {
        SCOPED_TRACE(type);
        tarsune::world::Operation& strike = operation(type, *human);
        map().setSelection(&strike);
        battle().refresh(&target);
        ASSERT_TRUE(battle().isVisible());
        const tarsune::world::Combat::Outcome outcome = tarsune::world::Combat::getOutcome(strike, target);
        const std::string header = caption(battle().getHeaderLabel());
        EXPECT_TRUE(contains(header, whole(outcome.efficiency))) << header;
        EXPECT_TRUE(contains(caption(battle().getDefenderCasualtiesLabel()), whole(outcome.defenderCasualties)));
        headers[type] = header;
    }
    const tarsune::world::Combat::Outcome alone =
        tarsune::world::Combat::getOutcome(operation("Strike", *human), target);
    const tarsune::world::Combat::Outcome blast = tarsune::world::Combat::getOutcome(operation("Blast", *human), target);
    EXPECT_LT(blast.efficiency, alone.efficiency);
    EXPECT_DOUBLE_EQ(blast.defenderPower, 2.0 * alone.defenderPower);
    EXPECT_NE(headers["Blast"], headers["Strike"]);
}

TEST_F(MapSidePanelsTest, TheBattlePreviewKeepsEachFigureOnOneLineBesideTheVersusLabel) {
    enterWar(*human, *computer);
    Unit& enemy = unit("Marine", 5, 3, *computer);
    Unit& attacker = unit("Marine", 4, 3, *human);
    sightAll();
    map().setSelection(&attacker, false, true);
    orvek::video::Video& screenVideo = *video;
    auto textWidth = [&](orvek::gui::Label* label) {
        return static_cast<float>(label->getCaption().getMaxLineWidth(screenVideo));
    };
    // Short names leave narrow columns; long ones wrap within theirs.
    for (const char* name : {"A", "Vanguard of the Second Wave"}) {
        SCOPED_TRACE(name);
        attacker.setName(name);
        enemy.setName(name);
        battle().refresh(&at(5, 3));
        ASSERT_TRUE(battle().isVisible());
        orvek::gui::Label* header = battle().getHeaderLabel();
        orvek::gui::Label* mine = battle().getAttackerCasualtiesLabel();
        orvek::gui::Label* theirs = battle().getDefenderCasualtiesLabel();
        orvek::gui::Label* versus = battle().getVersusLabel();
        EXPECT_GE(header->getDimension().getX(), textWidth(header));
        EXPECT_GE(mine->getDimension().getX(), textWidth(mine));
        EXPECT_GE(theirs->getDimension().getX(), textWidth(theirs));
        // Both figures in one row, the versus label between their texts.
        EXPECT_EQ(mine->getPosition().getY(), theirs->getPosition().getY());
        EXPECT_EQ(versus->getPosition().getY(), mine->getPosition().getY());
        const float mineEnd = mine->getPosition().getX() + (mine->getDimension().getX() + textWidth(mine)) * 0.5f;
        const float theirsStart =
            theirs->getPosition().getX() + (theirs->getDimension().getX() - textWidth(theirs)) * 0.5f;
        EXPECT_GE(versus->getPosition().getX(), mineEnd);
        EXPECT_LE(versus->getPosition().getX() + versus->getDimension().getX(), theirsStart);
        // Within the room between the side panels, the columns inside the pane.
        EXPECT_LE(battle().getDimension().getX(), battle().getMaxDimension().getX());
        for (orvek::gui::Component* column : {battle().getAttackerColumn(), battle().getDefenderColumn()}) {
            EXPECT_LE(column->getPosition().getY() + column->getDimension().getY(),
                      battle().getContent().getDimension().getY());
        }
    }
}

// Each row of the preview stands on one line, in English and in German, for
// the names and figures of a first fight: the header's two lines, each
// casualty figure, and each side's rows of pictures, name and power, the
// base power in parentheses beside the power, never on a line of its own.
TEST_F(MapSidePanelsTest, TheBattlePreviewsRowsStandOnOneLineEach) {
    enterWar(*human, *computer);
    Unit& enemy = unit("Marine", 5, 3, *computer);
    Unit& attacker = unit("Trooper", 4, 3, *human);
    sightAll();
    map().setSelection(&attacker, false, true);
    const auto lines = [](const orvek::gui::Label* label) { return label->getShownText().getLines().size(); };
    struct Names {
        const char* mine;
        const char* theirs;
        double health;
    };
    for (const char* tongue : {"English", "German"}) {
        shippedtexts::useShippedTexts(*language, tongue, "GUI.xml");
        for (const Names& names : {Names{"Rifle Squad", "Flyer", 1.0}, Names{"Schützentrupp", "Flieger", 0.6},
                                   Names{"Vanguard", "Warden", 0.85}}) {
            SCOPED_TRACE(std::string(tongue) + " " + names.mine);
            attacker.setName(names.mine);
            enemy.setName(names.theirs);
            enemy.setHealth(names.health);
            battle().refresh(&at(5, 3));
            ASSERT_TRUE(battle().isVisible());
            EXPECT_EQ(lines(battle().getHeaderLabel()), 2u) << caption(battle().getHeaderLabel());
            EXPECT_EQ(lines(battle().getAttackerCasualtiesLabel()), 1u);
            EXPECT_EQ(lines(battle().getDefenderCasualtiesLabel()), 1u);
            for (const orvek::gui::Label* name : {battle().getAttackerNameLabel(), battle().getDefenderNameLabel()}) {
                // The pictures, the name, the power: three rows, none wrapped.
                const orvek::video::Text& shown = name->getShownText();
                ASSERT_EQ(shown.getLines().size(), 3u) << shown.toString();
                EXPECT_TRUE(contains(shown.getLine(1).toString(), name == battle().getAttackerNameLabel()
                                                                     ? names.mine
                                                                     : names.theirs))
                    << shown.toString();
                // The power row holds both figures.
                const std::string row = shown.getLine(2).toString();
                EXPECT_TRUE(contains(row, "Attributes/Power") && contains(row, " (") && contains(row, ")")) << row;
            }
        }
    }
}

// The strike and splash previews list the defenders a line each; a name is
// the player's text, shown as written, never a style, a line break or a
// line height of its own.
TEST_F(MapSidePanelsTest, TheDefendersOfAStrikeShowTheirNamesAsWritten) {
    tarsune::world::Territory& target = at(5, 3);
    const std::vector<std::string> names = {"<style color='Red' size='40'/>Brute<br/>Line two",
                                            "<style minLineHeight='4294967295'/>X"};
    for (const std::string& name : names) {
        unit("Marine", 5, 3, *computer).setName(name);
    }
    Unit& mortar = unit("Mortar", 4, 3, *human);
    enterWar(*human, *computer);
    sightAll();
    struct Case {
        const char* name;
        std::function<void()> select;
    };
    const Case cases[] = {
        {"a splash attack", [&] { map().setSelection(&mortar, false, true); }},
        {"an operation", [&] { map().setSelection(&operation("Strike", *human)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        battle().refresh(&target);
        ASSERT_TRUE(battle().isVisible());
        const orvek::gui::Label* defenders = battle().getDefenderPropertiesLabel();
        const orvek::video::Text& shown = defenders->getCaption();
        ASSERT_EQ(shown.getLines().size(), names.size()) << shown.toString();
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string line;
            for (const auto& item : shown.getLines()[i]) {
                if (item->getType() == orvek::video::TextItem::STRING) {
                    line += item->toString();
                }
            }
            EXPECT_TRUE(contains(line, names[i])) << line;
            EXPECT_TRUE(contains(line, "(")) << line;
        }
        // Two lines of the default font, far below a screen's height.
        EXPECT_LT(shown.getHeight(*video), 200u);
        EXPECT_LT(battle().getDimension().getY(), 720.0f);
    }
}

TEST_F(MapSidePanelsTest, TheBattlePreviewHidesWithNothingToPreviewAndNotifiesEachChange) {
    VisibilityRecorder recorder;
    battle().addReceiver(&recorder);
    Unit& attacker = unit("Marine", 4, 3, *human);
    map().setSelection(&attacker, false, true);
    sightAll();
    // A sighted tile without a defender: shown and hidden in one refresh.
    battle().refresh(&at(3, 4));
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{orvek::gui::MessageType::SHOWN,
                                                         orvek::gui::MessageType::HIDDEN}));
    EXPECT_FALSE(battle().isVisible());

    // Visible, then a movement off the map: only HIDDEN.
    unit("Marine", 5, 3, *computer);
    enterWar(*human, *computer);
    sightAll();
    battle().refresh(&at(5, 3));
    ASSERT_TRUE(battle().isVisible());
    recorder.types.clear();
    battle().refresh(nullptr);
    EXPECT_EQ(recorder.types, (std::vector<unsigned int>{orvek::gui::MessageType::HIDDEN}));

    // From a shown preview, each of these hides it.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        tarsune::world::Territory* territory;
    };
    tarsune::world::Operation& dud = operation("Dud", *human);
    Unit& mortar = unit("Mortar", 8, 9, *human);
    sightAll();
    const Case cases[] = {
        {"no selection", [&] { map().clearSelection(); }, &at(5, 3)},
        {"an operation without power", [&] { map().setSelection(&dud); }, &at(5, 3)},
        {"a splash attack without enemies", [&] { map().setSelection(&mortar, false, true); }, &at(8, 8)},
        {"an unsighted tile", [&] { human->setSightedTerritories(); }, &at(20, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map().setSelection(&attacker, false, true);
        battle().refresh(&at(5, 3));
        ASSERT_TRUE(battle().isVisible());
        c.setUp();
        battle().refresh(c.territory);
        EXPECT_FALSE(battle().isVisible());
    }
    battle().removeReceiver(&recorder);
}

// The preview speaks of the selection as it is: a new selection under a
// shown preview previews the same tile for it, and none hides it, with no
// movement of the mouse in between.
TEST_F(MapSidePanelsTest, TheBattlePreviewFollowsASelectionChangeWithoutAMove) {
    Unit& rifles = unit("Marine", 4, 3, *human);
    rifles.setName("Rifle Squad");
    Unit& settlers = unit("Marine", 6, 4, *human);
    settlers.setName("Settlers");
    unit("Marine", 5, 3, *computer);
    enterWar(*human, *computer);
    sightAll();
    map().setSelection(&rifles, false, true);
    battle().refresh(&at(5, 3));
    ASSERT_TRUE(battle().isVisible());
    ASSERT_TRUE(contains(caption(battle().getAttackerNameLabel()), "Rifle Squad"));

    map().setSelection(&settlers, false, true);
    ASSERT_TRUE(battle().isVisible());
    EXPECT_TRUE(contains(caption(battle().getAttackerNameLabel()), "Settlers"))
        << caption(battle().getAttackerNameLabel());
    EXPECT_FALSE(contains(caption(battle().getAttackerNameLabel()), "Rifle Squad"));

    map().clearSelection();
    EXPECT_FALSE(battle().isVisible());
}

// ---------------------------------------------------------------- players panel

TEST_F(MapSidePanelsTest, ThePlayersPanelShowsTheHumanPlayersOfAMultiplayerGame) {
    PlayersPanel& panel = *map().getPlayersPanel();
    // One human: hidden, and player messages change nothing.
    world->getParameters().setMultiplayer(false);
    world->sendMessage(WorldMessage::PARAMETERS_CHANGED, nullptr);
    EXPECT_FALSE(panel.isVisible());
    world->sendMessage(WorldMessage::PLAYER_CHANGED, human);
    EXPECT_FALSE(panel.getPlayerContainers()[human->getID()]->isVisible());

    world->getParameters().setMultiplayer(true);
    world->sendMessage(WorldMessage::PARAMETERS_CHANGED, nullptr);
    ASSERT_TRUE(panel.isVisible());
    human->setHumanControlled(true);
    human->setReady(false);
    human->setPing(0.0456);
    human->setName("Ada <b>");
    computer->setHumanControlled(true);
    computer->setReady(true);
    third->setHumanControlled(false);
    for (tarsune::world::Player* player : {human, computer, third}) {
        world->sendMessage(WorldMessage::PLAYER_CHANGED, player);
    }
    const auto& rows = panel.getPlayerContainers();
    ASSERT_EQ(rows.size(), 6u);
    PlayersPanel::PlayerContainer& mine = *rows[human->getID()];
    ASSERT_TRUE(mine.isVisible());
    EXPECT_EQ(caption(mine.getNameLabel()), "Ada <b>");
    const orvek::core::Color dawn = human->getFaction()->getColor();
    EXPECT_FLOAT_EQ(mine.getFactionImage()->getColor().getAlpha(), dawn.getAlpha() * 0.33f);
    EXPECT_EQ(hintOf(*mine.getFactionImage()), text("GUI/NotReady"));
    EXPECT_EQ(hintOf(*mine.getPingImage()), text("GUI/LastPing") + ": 46 ms");
    EXPECT_EQ(rows[computer->getID()]->getFactionImage()->getColor().getAlpha(), 1.0f);
    EXPECT_EQ(hintOf(*rows[computer->getID()]->getFactionImage()), text("GUI/Ready"));
    // A computer player has no row.
    EXPECT_FALSE(rows[third->getID()]->isVisible());

    // A spectator is gray; a player who leaves keeps no row.
    computer->setDefeated(true);
    world->sendMessage(WorldMessage::PLAYER_CHANGED, computer);
    EXPECT_EQ(rows[computer->getID()]->getFactionImage()->getColor(), orvek::core::Color::GRAY);
    world->sendMessage(WorldMessage::PLAYER_REMOVED, computer);
    EXPECT_FALSE(rows[computer->getID()]->isVisible());
}

// A world screen built for a game of one human under way (Continue, a
// loaded game) hears no change of the parameters: the players panel is
// hidden from the start and the events list takes its room.
TEST_F(MapSidePanelsTest, ThePlayersPanelOfAGameOfOneHumanIsHiddenFromTheStart) {
    ASSERT_FALSE(world->getParameters().isMultiplayer());
    PlayersPanel& panel = *map().getPlayersPanel();
    EXPECT_FALSE(panel.isVisible());
    frames(2);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.isRendered());
    map().align();
    EXPECT_LT(map().getEventsList()->getPosition().getY(), panel.getDimension().getY());
}

// ---------------------------------------------------------------- territory hint

TEST_F(MapSidePanelsTest, TheTerritoryHintListsFeaturesYieldsAndUnitsInSight) {
    TerritoryHint& hint = *map().getTerritoryHint();
    auto shown = [&]() { return caption(hint.getLabel()); };
    auto tooltip = [&]() { return gui->getHintObject()->getHint(); };

    // Features A (timed) then B in stored order read B, A.
    tarsune::world::Territory& tile = at(6, 6);
    tile.addFeature("Crater", 3);
    tile.addFeature("Ash", 0);
    tile.addFeature("Veil", 0);
    std::vector<std::string> stored;
    for (const tarsune::world::Feature* feature : tile.getFeatures()) {
        stored.push_back(feature->getName());
    }
    ASSERT_EQ(stored.size(), 3u);
    // Last stored first, the hidden one left out, no separator at the end.
    std::string features;
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        if (*it == "Veil") {
            continue;
        }
        features += (features.empty() ? "" : ", ") + *it + (*it == "Crater" ? " (3 turns)" : "");
    }
    hint.setTerritory(&tile);
    EXPECT_EQ(shown().rfind(features + " " + tile.getCoordinatesString(), 0), 0u) << shown();
    EXPECT_FALSE(contains(shown(), "Veil"));
    EXPECT_FALSE(contains(shown(), ",  ")) << shown();
    EXPECT_TRUE(contains(shown(), " " + tile.getCoordinatesString())) << shown();
    EXPECT_EQ(tooltip(), hint.getLabel());
    EXPECT_TRUE(gui->getHintObject()->getDelayTimer().isRunning());

    // Units in sight: one line each, gray without movement left.
    Unit& fresh = unit("Marine", 6, 6, *human);
    fresh.setName("Fresh");
    Unit& tired = unit("Marine", 6, 6, *human);
    tired.setName("Tired <b>");
    tired.setMovement(0.0);
    {
        // The players' factions here have no emblem, as the natives' has
        // none: their lines show no icon and warn of no missing picture.
        testsupport::LoggerState logState;
        const std::string logPath = ::testing::TempDir() + "TerritoryHintUnits.log";
        orvek::core::logger.setLogFile(logPath, std::ios_base::out);
        ASSERT_TRUE(human->getFaction()->getIcon().empty());
        hint.setTerritory(&tile);
        orvek::core::logger.setLogFile("", std::ios_base::out);
        std::ifstream log(logPath);
        const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(contains(logged, "is missing")) << logged;
    }
    EXPECT_TRUE(contains(shown(), "Fresh"));
    EXPECT_TRUE(contains(shown(), "Tired <b>"));
    EXPECT_TRUE(contains(shown(), "GUI/Bullet"));

    // Explored but out of sight: no units.
    Unit& hidden = unit("Marine", 14, 12, *computer);
    hidden.setName("Lurker");
    human->setSightedTerritories();
    ASSERT_TRUE(human->hasExploredTerritory(at(14, 12)));
    ASSERT_FALSE(human->hasSightedTerritory(at(14, 12)));
    hint.setTerritory(&at(14, 12));
    EXPECT_TRUE(contains(shown(), at(14, 12).getCoordinatesString()));
    EXPECT_FALSE(contains(shown(), "Lurker")) << shown();

    // Off the map: the tooltip is cleared.
    hint.setTerritory(nullptr);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_FALSE(gui->getHintObject()->getDelayTimer().isRunning());
    EXPECT_FALSE(gui->getHintObject()->isVisible());
}

// The tile's hint beside the pointer stays off the battle preview, whose
// victory chance it covered with the pointer just above the preview; it
// goes when the city screen takes the map's place and gives none there
// while the camera moves to the city.
TEST_F(MapSidePanelsTest, TheTerritoryHintKeepsOffThePreviewAndGoesWithTheMap) {
    TerritoryHint& hint = *map().getTerritoryHint();
    orvek::gui::Hint& tooltip = *gui->getHintObject();
    enterWar(*human, *computer);
    unit("Marine", 5, 3, *computer).setName("Brute");
    Unit& attacker = unit("Marine", 4, 3, *human);
    sightAll();
    map().setSelection(&attacker, false, true);
    // The report the fully explored map raises stands where the pointer goes
    // and takes the map's hints.
    dismissReportAndTip();
    battle().refresh(&at(5, 3));
    ASSERT_TRUE(battle().isVisible());
    const orvek::core::Vector top = battle().getAbsolutePosition();
    const orvek::core::Vector size = battle().getStoredDimension();
    const auto covers = [&] {
        const orvek::core::Vector at = tooltip.getAbsolutePosition();
        const orvek::core::Vector extent = tooltip.getStoredDimension();
        return at.getX() < top.getX() + size.getX() && top.getX() < at.getX() + extent.getX() &&
               at.getY() < top.getY() + size.getY() && top.getY() < at.getY() + extent.getY();
    };
    // Just above the preview's left part, where the hint beside the pointer
    // reaches down over the header.
    script.frame().move(static_cast<int>(top.getX() + 20.0f), static_cast<int>(top.getY() - 10.0f));
    frames(1);
    hint.setTerritory(&at(5, 3));
    ASSERT_TRUE(runUntil([&] { return tooltip.getHint() == hint.getLabel() && tooltip.isVisible(); },
                         std::chrono::seconds(10)));
    ASSERT_GT(tooltip.getStoredDimension().getY(), 24.0f) << "a hint too small to reach the preview shows nothing";
    EXPECT_FALSE(covers());
    // Moving over the preview itself, the hint stands above it.
    script.frame().move(static_cast<int>(top.getX() + 30.0f), static_cast<int>(top.getY() + 20.0f));
    frames(2);
    EXPECT_EQ(tooltip.getHint(), hint.getLabel());
    EXPECT_FALSE(covers());

    // The city screen: the hint goes, and a tile the camera's move brings
    // under the pointer gives none.
    tarsune::world::City& city = addCity(3, 3, *human);
    hud().enterCity(city);
    frames(1);
    EXPECT_FALSE(tooltip.isVisible() && tooltip.getHint() == hint.getLabel());
    EXPECT_FALSE(tooltip.getDelayTimer().isRunning());
    hint.setTerritory(&at(6, 6));
    EXPECT_FALSE(tooltip.getDelayTimer().isRunning()) << "a hint of the map over the city screen";
    hud().returnToMap();
    hint.setTerritory(&at(6, 6));
    EXPECT_EQ(tooltip.getHint(), hint.getLabel()) << "back on the map, the hint comes back";
}

TEST_F(MapSidePanelsTest, TheTerritoryHintGivesEachYieldInItsOrderAndForm) {
    TerritoryHint& hint = *map().getTerritoryHint();
    auto icon = [](const std::string& texture) { return "  <icon texture='Resources/" + texture + "'/> "; };
    struct Case {
        const char* name;
        std::vector<std::string> features; // in stored order
        std::string yields;
    };
    const Case cases[] = {
        {"nothing to yield: no growth, pollution or factor piece", {"Ash"}, ""},
        {"food with a fraction", {"Orchard"}, icon("Food") + "1.5"},
        {"whole food without decimals", {"Grove"}, icon("Food") + "2"},
        {"minerals to two decimals", {"Lode"}, icon("Minerals") + "0.25"},
        {"growth", {"Spring"}, icon("PositiveGrowth") + "1.5"},
        {"a production factor, truncated, not rounded", {"Forge"}, icon("Production") + "+25%"},
        {"a research factor below 1 truncated toward zero", {"Blight"}, icon("Research") + "-25%"},
        {"a credits factor", {"Market"}, icon("Credits") + "+50%"},
        {"morale, then pollution", {"Shrine"}, icon("Morale") + "2" + icon("Pollution") + "0.4"},
        {"a factor back at exactly 1 adds nothing", {"Bump", "Dent"}, ""},
        {"a factor of 0 adds nothing", {"Stall"}, ""},
        {"every yield in its fixed order, whatever the features' order",
         {"Shrine", "Market", "Blight", "Forge", "Lode", "Orchard", "Spring"},
         icon("PositiveGrowth") + "1.5" + icon("Food") + "1.5" + icon("Minerals") + "0.25" + icon("Production") +
             "+25%" + icon("Research") + "-25%" + icon("Credits") + "+50%" + icon("Morale") + "2" +
             icon("Pollution") + "0.4"},
    };
    int x = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarsune::world::Territory& tile = at(x++, 10);
        ASSERT_TRUE(tile.getFeatures().empty());
        std::string features;
        for (const std::string& name : c.features) {
            tile.addFeature(name, 0);
            features = name + (features.empty() ? "" : ", ") + features;
        }
        hint.setTerritory(&tile);
        // No units stand there: the text ends with the last yield.
        EXPECT_EQ(caption(hint.getLabel()), features + " " + tile.getCoordinatesString() + c.yields);
    }

    // A negative factor is red, a positive one keeps the text's colour.
    hint.setTerritory(&at(x - 1, 10));
    orvek::video::Text red("<style color='Red'/>-");
    red.parse(*video);
    const orvek::core::Color redColor =
        dynamic_cast<const orvek::video::String&>(red.getLines().front().front()).getStyle().getColor();
    int coloured = 0;
    for (const orvek::video::Text::Line& line : hint.getLabel()->getCaption().getLines()) {
        for (const auto& item : line) {
            const auto* string = dynamic_cast<const orvek::video::String*>(item.get());
            if (string == nullptr) {
                continue;
            }
            const std::string piece = string->toString();
            if (piece.rfind("-25", 0) == 0) {
                EXPECT_EQ(string->getStyle().getColor(), redColor);
                ++coloured;
            } else if (piece.rfind("+", 0) == 0) {
                EXPECT_NE(string->getStyle().getColor(), redColor) << piece;
            }
        }
    }
    EXPECT_EQ(coloured, 1);
}

// ---------------------------------------------------------------- refit panel

TEST_F(MapSidePanelsTest, TheRefitPanelOffersDesignsOfTheSameCategoryAtTheirPrice) {
    const std::string heavy = "Heavy-Trooper+None+None+None";
    const std::string marine = "Basic-Marine+None+None+None";
    const std::string former = "Digger-Former+None+None+None";
    designs({heavy, marine, former});
    addCity(3, 3, *human);
    Unit& a = unit("Marine", 3, 3, *human);
    human->setCredits(1000.0);
    map().setSelection(&a, false, true);
    refit().setVisible(true, true);
    // The unit's own design and another category are not offered.
    EXPECT_EQ(offered(), (std::vector<std::string>{heavy}));
    EXPECT_EQ(caption(refit().getBottomLabel()), text("GUI/SelectCompatibleDesign"));
    refitRowsInsidePanel();

    // The price column truncates, the bottom line shows the whole figure.
    const tarsune::world::UnitDesign design(*world, heavy);
    const double cost = a.getSpec().getRefitCost(design, *human);
    ASSERT_NE(cost, std::floor(cost)) << "a price with a fraction";
    auto* row = dynamic_cast<tarsune::client::gui::ProductionListItem*>(refit().getList()->getItem(0u));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(caption(row->getRightLabel()),
              "<icon texture='Resources/Credits'/> " + std::to_string(static_cast<long>(cost)));
    refit().getList()->setSelectedItemID(0, true);
    std::ostringstream whole;
    whole << cost;
    EXPECT_TRUE(contains(caption(refit().getBottomLabel()), whole.str())) << caption(refit().getBottomLabel());
    EXPECT_TRUE(refit().getOKButton()->isEnabled());

    // A price equal to the credits is allowed; one above is greyed and locked.
    struct Case {
        double credits;
        bool enabled;
    };
    for (const Case& c : {Case{cost, true}, Case{cost - 0.5, false}}) {
        SCOPED_TRACE(c.credits);
        human->setCredits(c.credits);
        refit().refresh();
        ASSERT_EQ(refit().getList()->getItemCount(), 1u);
        EXPECT_EQ(refit().getList()->getItem(0u)->isEnabled(), c.enabled);
        refit().getList()->setSelectedItemID(0, true);
        EXPECT_EQ(refit().getOKButton()->isEnabled(), c.enabled);
    }

    // Two categories selected: nothing fits, and the workshop is pointed at.
    human->setCredits(1000.0);
    Unit& digger = unit("Former", 3, 3, *human);
    map().setSelection(std::vector<Unit*>{&a, &digger}, false, true);
    EXPECT_TRUE(offered().empty());
    EXPECT_EQ(caption(refit().getBottomLabel()), text("GUI/NoCompatibleDesigns"));
    EXPECT_EQ(refit().getHighlightMarker().getParent(), refit().getWorkshopButton());

    // Nothing valid: a unit outside a city.
    map().setSelection(&unit("Marine", 9, 9, *human), false, true);
    EXPECT_EQ(caption(refit().getBottomLabel()), text("GUI/NoValidUnitsSelected"));
    // A bottom line of two lines still leaves the buttons inside.
    refitRowsInsidePanel();
}

TEST_F(MapSidePanelsTest, RefitSendsOneCommandPerValidUnitInSelectionOrderAndCloses) {
    const std::string heavy = "Heavy-Trooper+None+None+None";
    designs({heavy});
    addCity(3, 3, *human);
    Unit& a = unit("Marine", 3, 3, *human);
    Unit& b = unit("Marine", 3, 3, *human);
    Unit& c = unit("Marine", 3, 3, *human);
    Unit& tired = unit("Marine", 3, 3, *human);
    tired.setMovement(0.0);
    Unit& outside = unit("Marine", 9, 9, *human);
    human->setCredits(1000.0);
    map().setSelection(std::vector<Unit*>{&b, &tired, &a, &outside, &c}, false, true);
    EXPECT_EQ(refit().getUnits(), (std::vector<Unit*>{&b, &a, &c}));
    refit().setVisible(true, true);
    refit().getList()->setSelectedItemID(0, true);
    // Three of the five selected, for the three units' price.
    const std::string line = caption(refit().getBottomLabel());
    EXPECT_TRUE(contains(line, "3 of 5")) << line;
    received();
    refit().getOKButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    const std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 3u);
    const Unit* order[] = {&b, &a, &c};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].command, Command::REFIT_UNIT);
        EXPECT_EQ(sent[i].payload,
                  u16(order[i]->getID()) + str("Heavy") + str("Trooper") + str("None") + str("None") + str("None"));
    }
    EXPECT_FALSE(refit().isVisible());
}

TEST_F(MapSidePanelsTest, RefitFollowsTheSelectionAndTheWorkshopOnlyWhileShown) {
    designs({"Heavy-Trooper+None+None+None"});
    addCity(3, 3, *human);
    Unit& a = unit("Marine", 3, 3, *human);
    human->setCredits(1000.0);
    refit().setVisible(true, true);
    EXPECT_EQ(caption(refit().getBottomLabel()), text("GUI/NoValidUnitsSelected"));
    map().setSelection(&a, false, true);
    EXPECT_EQ(refit().getList()->getItemCount(), 1u);
    // A design made in the workshop is offered once the workshop closes.
    designs({"Heavy-Trooper+None+None+None", "Light-Trooper+Gun+None+None"});
    auto* workshop = hud().getWorkshopPanel();
    ASSERT_NE(workshop, nullptr);
    workshop->setVisible(true, false);
    workshop->setVisible(false, true);
    EXPECT_TRUE(refit().isVisible());
    EXPECT_EQ(refit().getList()->getItemCount(), 2u);
    // Cancel closes; hidden, it no longer follows the selection.
    refit().getCancelButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(refit().isVisible());
    map().clearSelection();
    EXPECT_EQ(refit().getList()->getItemCount(), 2u);
}

// ---------------------------------------------------------------- army panel

// A lone unit's row with a move order far off keeps its name whole on the
// first line and its figures, the health last, on the second: the target's
// coordinates beside the status icon took the room the figures needed.
TEST_F(MapSidePanelsTest, AnArmyRowWithAMoveOrderKeepsTheNameAndTheHealthOnTheirLines) {
    Unit& lone = unit("Marine", 4, 4, *human);
    lone.setName("Vanguard Squad");
    lone.setOrderByName("Move", false);
    lone.setTarget(&at(14, 12), false);
    map().setSelection(&lone, false, true);
    ASSERT_TRUE(army().isVisible());
    frames(1);
    auto* row = dynamic_cast<tarsune::client::gui::ProductionListItem*>(
        army().getList()->getItem(orvek::core::toString(lone.getID())));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->getRightLabel(), nullptr);
    ASSERT_TRUE(contains(caption(row->getRightLabel()), at(14, 12).getCoordinatesString()))
        << "no target in the row: the case shows nothing";
    const orvek::gui::Label& label = *row->getCenterLabel();
    const orvek::video::Text& shown = label.getShownText();
    ASSERT_EQ(shown.getLines().size(), 2u) << shown.toString();
    EXPECT_TRUE(contains(shown.toString(), "Vanguard Squad")) << shown.toString();
    EXPECT_TRUE(contains(shown.toString(), "100%")) << shown.toString();
    for (const auto& line : shown.getLines()) {
        EXPECT_LE(static_cast<float>(line.getWidth(*video)), label.getStoredDimension().getX());
    }
    EXPECT_LE(label.getPosition().getX() + label.getStoredDimension().getX(), row->getRightLabel()->getPosition().getX());
}

TEST_F(MapSidePanelsTest, TheArmyPanelListsTheStackAndMirrorsTheSelection) {
    Unit& a = unit("Marine", 4, 4, *human);
    Unit& b = unit("Marine", 4, 4, *human);
    // A carried unit is not selectable and has no row.
    Unit& c = unit("Transport", 4, 4, *human);
    Unit& carried = unit("Marine", 4, 4, *human);
    c.setFreight(&carried);
    map().setSelection(&b, false, true);
    ASSERT_TRUE(army().isVisible());
    EXPECT_EQ(army().getList()->getItemCount(), 3u);
    EXPECT_EQ(army().getList()->getItemID(orvek::core::toString(carried.getID())), -1);
    EXPECT_EQ(caption(army().getTitle()), text("GUI/Army") + " (3)");
    EXPECT_EQ(army().getList()->getSelectedItemID(), army().getList()->getItemID(orvek::core::toString(b.getID())));
    // Each row within its 38 pixels, so three rows show without scrolling.
    for (unsigned int i = 0; i < army().getList()->getItemCount(); ++i) {
        EXPECT_LE(army().getList()->getItem(i)->getDimension().getY() + army().getList()->getItemSpacing(), 38.0f);
    }
    EXPECT_FALSE(army().getList()->getScrollBar()->isVisible());
    // A row shows the unit's name as text, not markup.
    a.setName("Rex <b>");
    world->sendMessage(WorldMessage::UNIT_CHANGED, &a);
    auto* row = dynamic_cast<tarsune::client::gui::ProductionListItem*>(
        army().getList()->getItem(orvek::core::toString(a.getID())));
    ASSERT_NE(row, nullptr);
    // After the owner's faction icon (this owner has none) and a blank.
    EXPECT_EQ(caption(row->getCenterLabel()).find(" Rex <b>"), 0u) << caption(row->getCenterLabel());
    // 6 pixels above the selection panel.
    EXPECT_EQ(army().getPosition().getY() + army().getDimension().getY() + 6.0f,
              map().getSelectionPanel()->getPosition().getY());

    // A row selects its unit; several rows make a multiple selection.
    army().getList()->setSelectedItem(orvek::core::toString(a.getID()), true);
    EXPECT_EQ(map().getSelectedUnits(), (MapHUD::Units{&a}));
    army().getList()->addToSelection(orvek::core::toString(c.getID()), true);
    EXPECT_EQ(map().getSelectedUnits().size(), 2u);

    // A double click takes the category; with Shift held it adds it.
    struct Case {
        const char* name;
        std::vector<int> held;
        MapHUD::Units expected;
    };
    const Case cases[] = {
        {"without a modifier it replaces", {}, MapHUD::Units{&a, &b}},
        {"Shift adds", {Key::LEFT_SHIFT}, MapHUD::Units{&c, &a, &b}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        map().setSelection(&c, false, true);
        keys(k.held);
        army().getList()->setSelectedItem(orvek::core::toString(a.getID()), false);
        army().getList()->sendMessage(orvek::gui::MessageType::DOUBLE_PRESSED, nullptr);
        keys({}, k.held);
        MapHUD::Units got = map().getSelectedUnits();
        EXPECT_EQ(got.size(), k.expected.size());
        for (Unit* u : k.expected) {
            EXPECT_TRUE(map().isUnitSelected(u));
        }
    }

    // A selected unit that moves takes the panel along.
    map().setSelection(&a, false, true);
    a.setTerritory(&at(5, 4));
    world->sendMessage(WorldMessage::UNIT_CHANGED, &a);
    EXPECT_EQ(army().getTerritory(), &at(5, 4));
    EXPECT_EQ(army().getList()->getItemCount(), 1u);
    EXPECT_EQ(caption(army().getTitle()), text("GUI/Army") + " (1)");

    // No selection: hidden.
    map().clearSelection();
    EXPECT_FALSE(army().isVisible());
}

TEST_F(MapSidePanelsTest, ControlASelectsTheOwnStackButNotWithShift) {
    Unit& a = unit("Marine", 4, 4, *human);
    Unit& b = unit("Marine", 4, 4, *human);
    unit("Marine", 4, 4, *computer);
    struct Case {
        const char* name;
        std::vector<int> held;
        std::size_t selected;
    };
    const Case cases[] = {
        {"left Control", {Key::LEFT_CONTROL}, 2},
        {"right Control", {Key::RIGHT_CONTROL}, 2},
        {"Control and Shift do nothing", {Key::LEFT_CONTROL, Key::LEFT_SHIFT}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map().setSelection(&a, false, true);
        frames(20);
        std::vector<int> pressed = c.held;
        pressed.push_back('A');
        keys(pressed);
        keys({}, pressed);
        EXPECT_EQ(map().getSelectedUnits().size(), c.selected);
        EXPECT_TRUE(map().isUnitSelected(&a));
        (void)b;
    }
}

TEST_F(MapSidePanelsTest, TheArmyPanelStopsGrowingAtTheRoomAboveTheSelectionPanel) {
    for (int i = 0; i < 20; ++i) {
        unit("Marine", 4, 4, *human);
    }
    map().setSelection(human->getUnits().front(), false, true);
    const float room = map().getDimension().getY() - 6.0f - map().getSelectionPanel()->getDimension().getY();
    EXPECT_EQ(army().getList()->getItemCount(), 20u);
    EXPECT_LE(army().getDimension().getY(), room);
    EXPECT_GE(army().getPosition().getY(), 0.0f);
    EXPECT_EQ(army().getList()->getDimension().getY(), army().getContent().getDimension().getY());
}

// ---------------------------------------------------------------- the name box

TEST_F(MapSidePanelsTest, EnterWhileTheUnitNameBoxTypesEndsTheNameNotAChat) {
    Unit& rex = unit("Marine", 2, 2, *human);
    map().setSelection(&rex, false, true);
    // A widget after the map HUD, as the chat is, would see Enter first.
    auto* witness = new KeyWitness(*gui);
    hud().addChild(witness);
    orvek::gui::TextBox& box = *map().getSelectionPanel()->getNameBox();
    box.beginInput();
    ASSERT_TRUE(box.isInput());
    keys({Key::ENTER});
    keys({}, {Key::ENTER});
    EXPECT_EQ(witness->enters, 0);
    EXPECT_FALSE(box.isInput());
    // Not typing, Enter goes on as before.
    keys({Key::ENTER});
    keys({}, {Key::ENTER});
    EXPECT_EQ(witness->enters, 1);
}

} // namespace
