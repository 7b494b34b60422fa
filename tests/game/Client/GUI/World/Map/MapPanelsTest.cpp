// The map panels over the real world library and a headless GUI root: the
// turn buttons' states and the READY they send, idle-unit cycling with Tab
// and Shift+Tab, the selection panel's order buttons, hints and renaming,
// the events list's lines and what choosing them does, and the events panel.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Packet.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/ImageButton.h"
#include "engine/GUI/AbstractListItem.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/List.h"
#include "engine/GUI/ListItem.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/Pane.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/TextBox.h"
#include "engine/Input/Key.h"
#include "engine/Input/Keyboard.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/World/EventsPanel.h"
#include "game/Client/GUI/World/MenuPanel.h"
#include "game/Client/GUI/World/MilitaryPanel.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "engine/Video/String.h"
#include "engine/Video/TextItem.h"
#include "engine/Video/FontStyle.h"
#include "game/Client/GUI/World/Map/EventsList.h"
#include "game/Core/Command.h"
#include "tests/support/Wait.h"
#include "game/Client/GUI/World/Map/ForceEndTurnButton.h"
#include "game/Client/GUI/World/Map/IdleUnitsButton.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/OperationsPanel.h"
#include "game/Client/GUI/World/Map/SelectionPanel.h"
#include "game/Client/GUI/World/Map/TurnButton.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/World/Event.h"
#include "game/World/BuildingTypeManager.h"
#include "game/World/EventManager.h"
#include "game/World/Faction.h"
#include "game/World/Feature.h"
#include "game/World/FeatureManager.h"
#include "game/World/UnitTypeManager.h"
#include "game/World/OperationManager.h"
#include "game/World/OperationTypeManager.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/FactionManager.h"
#include "game/World/Order.h"
#include "game/World/PlayerManager.h"
#include "game/World/BuildingType.h"
#include "game/World/OperationType.h"
#include "game/World/UnitType.h"
#include "game/World/TechnologyManager.h"
#include "game/World/Technology.h"
#include "game/World/City.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"
#include "tests/game/Client/GUI/World/WorldModesTesting.h"
#include "tests/game/World/OperationTesting.h"

namespace {

using tarsune::client::gui::world::map::EventsList;
using tarsune::client::gui::world::map::MapHUD;
using tarsune::client::gui::world::map::SelectionPanel;
using tarsune::client::gui::world::map::TurnButton;
using tarsune::core::Command;
using tarsune::world::Event;
using tarsune::world::Unit;
using tarsune::world::WorldMessage;
using worldmodestesting::Sent;
using worldmodestesting::str;
using worldmodestesting::u16;

// Keys are given by character code, so the space bar is 32 in the same way as 'S' and 'B' stand
// for their letters below.
constexpr int SPACE = 32;

class MapPanelsTest : public worldmodestesting::WorldModesTest {
protected:
    void writeMoreContent() override {
        WorldModesTest::writeMoreContent();
        // A unit with the everyday orders, a city builder and four additional orders.
        writeGame("Units/Trooper.xml",
                  "<unit category=\"Tank\" field=\"Land\" movement=\"3\" power=\"1\" sight=\"2\" upkeep=\"1\">"
                  "<orders><order name=\"Move\"/><order name=\"Attack\"/><order name=\"Skip\"/>"
                  "<order name=\"Heal\"/><order name=\"Guard\"/><order name=\"BuildCity\"/>"
                  "<order name=\"Disband\" additional=\"true\"/><order name=\"DestroyImprovement\" additional=\"true\"/>"
                  "<order name=\"Automatize\" additional=\"true\"/><order name=\"HoldPosition\" additional=\"true\"/>"
                  "</orders></unit>");
        language->set("Units/Trooper", "Trooper");
        writeGame("Factions/Concord.xml", "<faction color=\"Blue\"/>");
        // An operation with an icon of the game's data, 64 pixels square.
        writeGame("Operations/Missile.xml",
                  tarsune::testing::operationText("Missile", "power=\"5\" icon=\"Operations/Nuke\"",
                                                  "<orders><order name=\"Deploy\"/></orders>"));
        language->set("Operations/Missile", "Missile");
    }

    void SetUp() override {
        WorldModesTest::SetUp();
        // The world screen takes input once the game has started.
        screen->setInteractive(true);
        // Lines about other players show a faction's icon, leader and name. Both other players get
        // the Concord, so the tests can take the expected texts from that one faction.
        for (tarsune::world::Player* player : {computer, third}) {
            player->setFaction(&world->getFactionManager().get("Concord"));
        }
    }

    MapHUD& map() const { return *hud().getMapHUD(); }
    TurnButton& turn() const { return *map().getTurnButton(); }
    SelectionPanel& selection() const { return *map().getSelectionPanel(); }
    Unit& marine(int x, int y, tarsune::world::Player& owner) { return addUnitWith("Marine", "None", "None", x, y, owner); }
    Unit& trooper(int x, int y, tarsune::world::Player& owner) {
        return addUnitWith("Trooper", "None", "None", x, y, owner);
    }
    std::string text(const std::string& key) const { return core->getLanguageManager()->get(key); }
    std::string caption() const { return turn().getCaption().toString(); }
    // Takes everything sent since the last call and keeps only the command codes. Reading empties
    // the record, which is why many tests call received() just before the step they want to watch.
    std::vector<unsigned short> commands() {
        std::vector<unsigned short> result;
        for (const Sent& sent : received()) {
            result.push_back(sent.command);
        }
        return result;
    }
    Event& event(unsigned int type, std::vector<std::string> texts, const orvek::core::Packet& data,
                 int receiver = Event::EVERY_PLAYER, unsigned int turn = 0) {
        // Turn 0 as an argument means the current turn, so this helper cannot make an event of
        // turn 0 once the game is further on; a test that needs one builds the event itself. The
        // event is stored in the manager but not announced: the caller either passes it to the
        // list with add or sends EVENT_CREATED, depending on which path it tests.
        auto* e = new Event(type, turn == 0 ? world->getParameters().getTurn() : turn, receiver);
        for (const std::string& t : texts) {
            e->addString(t);
        }
        e->getData() = data;
        world->getEventManager().add(e);
        return *e;
    }
    // The layout of events between two players: one byte for each player's ID, first party first.
    // Swapping them would swap the names in the line.
    static orvek::core::Packet players(unsigned int a, unsigned int b) {
        orvek::core::Packet packet;
        packet.encode(a, 1);
        packet.encode(b, 1);
        return packet;
    }
    EventsList& events() const { return *map().getEventsList(); }
    static std::string hintOf(const orvek::gui::Component& component) {
        // A missing hint and a hint that is not a label both give an empty string, as a
        // dynamic_cast of a null pointer is null. Tests can therefore compare with "" to say that
        // there is no tooltip.
        const auto* label = dynamic_cast<const orvek::gui::Label*>(component.getHint());
        return label != nullptr ? label->getCaption().toString() : std::string();
    }
};

TEST_F(MapPanelsTest, TheTurnButtonOrdersIdleUnitsThenEndsTheTurnAndWaits) {
    Unit& a = trooper(2, 2, *human);
    trooper(6, 2, *human);
    trooper(10, 2, *human);
    turn().refresh();
    EXPECT_TRUE(turn().hasState(TurnButton::State::ORDER_UNITS));
    EXPECT_EQ(caption(), "Order units (3)");
    EXPECT_TRUE(turn().getHighlightMarker().isAttached());

    // With orders for all of them the button offers the end of the turn.
    for (Unit* unit : human->getUnits()) {
        // A unit told to skip counts as decided, even though it has not moved. The message below
        // names only the first unit, yet the button must look at all three again to find that none
        // is left idle.
        unit->setOrderByName(tarsune::world::Order::SKIP, false);
    }
    world->sendMessage(WorldMessage::UNIT_CHANGED, &a);
    EXPECT_TRUE(turn().hasState(TurnButton::State::END_TURN));
    EXPECT_EQ(caption(), text("GUI/EndTurn"));
    // Space ends a turn over the bare map only: the reports the world raised
    // go first.
    dismissReportAndTip();
    // Empties the record of sent commands, so that the READY expected below is the only entry.
    received();

    // Space ends the turn: READY with an empty body, both buttons go quiet.
    keys({SPACE}, {});
    keys({}, {SPACE});
    std::vector<Sent> sent = received();
    // One press with its release gives exactly one READY; a second one would mean that the release
    // or a repeated key also ended the turn.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::READY);
    EXPECT_EQ(sent[0].payload, "");
    EXPECT_TRUE(turn().hasState(TurnButton::State::WAITING));
    EXPECT_EQ(caption(), text("GUI/PleaseWait"));
    // Both buttons are disabled at once, before any answer has come, so the same turn cannot be
    // ended twice by clicking.
    EXPECT_FALSE(turn().isEnabled());
    EXPECT_FALSE(map().getForceEndTurnButton()->isEnabled());

    // Processing and its end keep the wait; the force button comes back.
    world->sendMessage(WorldMessage::PROCESSING_STARTED, nullptr);
    // The forced end of turn is refused as well while the turn is being processed, so nothing may
    // be sent here.
    keys({orvek::input::Key::LEFT_CONTROL, SPACE}, {});
    keys({}, {SPACE, orvek::input::Key::LEFT_CONTROL});
    EXPECT_TRUE(received().empty());
    // A unit changing during processing makes the button look at the situation again. It must not
    // fall back from waiting to offering orders or the end of the turn.
    world->sendMessage(WorldMessage::UNIT_CHANGED, &a);
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_EQ(caption(), text("GUI/PleaseWait"));
    // The end of processing gives back only the forced end of turn. The ordinary button stays in
    // its wait, as this message alone does not settle the turn.
    EXPECT_TRUE(map().getForceEndTurnButton()->isEnabled());
    EXPECT_FALSE(turn().isEnabled());
}

TEST_F(MapPanelsTest, ControlSpaceEndsTheTurnAtOnceWhateverIsUndecidedButNotWhileProcessing) {
    marine(2, 2, *human);
    turn().refresh();
    ASSERT_TRUE(turn().hasState(TurnButton::State::ORDER_UNITS));
    dismissReportAndTip();
    received();
    struct Case {
        const char* name;
        bool processing;
        std::vector<unsigned short> expected;
    };
    // The order of the cases matters, since the second message ends the processing the first one
    // began. The same keys send nothing in the first round and one READY in the second, although
    // the marine still has no orders.
    const Case cases[] = {{"while processing", true, {}}, {"after processing", false, {Command::READY}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->sendMessage(c.processing ? WorldMessage::PROCESSING_STARTED : WorldMessage::PROCESSING_FINISHED,
                           nullptr);
        keys({orvek::input::Key::LEFT_CONTROL, SPACE}, {});
        keys({}, {SPACE, orvek::input::Key::LEFT_CONTROL});
        EXPECT_EQ(commands(), c.expected);
    }
    EXPECT_TRUE(turn().hasState(TurnButton::State::WAITING));
}

TEST_F(MapPanelsTest, ASpectatorSeesSpectatingWithBothButtonsDisabledWhileHumansPlayOn) {
    marine(2, 2, *human);
    // Being defeated is not enough to be a spectator: another human must still be playing. Without
    // this line the computer would not count as one and the buttons would stay usable.
    computer->setHumanControlled(true);
    human->setDefeated(true);
    turn().refresh();
    EXPECT_EQ(caption(), text("GUI/Spectating"));
    EXPECT_FALSE(turn().isEnabled());
    EXPECT_FALSE(map().getForceEndTurnButton()->isEnabled());
    EXPECT_FALSE(turn().getHighlightMarker().isAttached());
    // This message brings the forced end of turn back for a waiting player, as tested above; a
    // spectator must not get it that way.
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_FALSE(map().getForceEndTurnButton()->isEnabled());
    // With no undefeated human left, a defeated player has the buttons again.
    computer->setDefeated(true);
    // With the computer player defeated too nobody is left to watch, so the button works again
    // although the human is still defeated.
    turn().refresh();
    EXPECT_TRUE(turn().isEnabled());
}

// With a technology to research, so that the research step can be offered.
class TurnButtonPrecedenceTest : public MapPanelsTest {
protected:
    void writeMoreContent() override {
        MapPanelsTest::writeMoreContent();
        // A technology of tier 0, so that there is something to research from the start. Without
        // one the button would have no research to ask for, whatever the output.
        writeGame("Technologies/Optics.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"0\" cost=\"20\"/>");
    }

    // The name of an operation or building the city can put in its queue,
    // empty when there is none.
    static std::string somethingToBuild(const tarsune::world::City& city) {
        // Operations are tried first and buildings only if there are none. Either name can be
        // handed to setProduction, and an empty result tells the caller that no queue can be
        // filled.
        if (const auto operations = city.getProducableOperations(); !operations.empty()) {
            return operations.front()->getName();
        }
        const auto buildings = city.getProducableBuildings();
        return buildings.empty() ? std::string() : buildings.front()->getName();
    }
};

TEST_F(TurnButtonPrecedenceTest, WhenSeveralThingsAreUndecidedTheFirstInTheButtonsOrderIsShown) {
    tarsune::world::Technology& optics = world->getTechnologyManager().get("Optics");
    tarsune::world::City& city = addCity(8, 6, *human);
    Unit& idle = trooper(2, 2, *human);
    // The name is picked once before the loop, as the cases that need a busy city use it to fill
    // the queue. With nothing to build those cases could not be set up, hence the assertion.
    const std::string queued = somethingToBuild(city);
    ASSERT_FALSE(queued.empty()) << "the city can build nothing";

    struct Case {
        const char* name;
        bool spectating;      // defeated while another human plays on
        bool waiting;         // the turn was ended and has not settled
        bool researchNeeded;  // nothing researched, something to research
        bool researchOutput;  // research per turn above 0
        bool productionIdle;  // a producing city with an empty queue
        bool unitIdle;        // an own unit with movement and no order
        const char* key;
        bool enabled;
        bool highlighted;
    };
    // Read downwards, the rows give the order of precedence: spectating, waiting, research,
    // production, units, end of turn. Research is passed over when there is no output for it: in
    // "no research output: production" a choice is missing, but the city is offered first. A
    // waiting button is disabled yet keeps its highlight; only a spectator's loses it.
    const Case cases[] = {
        {"everything at once", true, true, true, true, true, true, "GUI/Spectating", false, false},
        {"spectating over idle units", true, false, false, true, false, true, "GUI/Spectating", false, false},
        {"spectating over research", true, false, true, true, false, false, "GUI/Spectating", false, false},
        {"waiting over the rest", false, true, true, true, true, true, "GUI/PleaseWait", false, true},
        {"waiting over production", false, true, false, true, true, false, "GUI/PleaseWait", false, true},
        {"waiting alone", false, true, false, true, false, false, "GUI/PleaseWait", false, true},
        {"research over production and units", false, false, true, true, true, true, "GUI/ChooseResearch", true, true},
        {"research over units", false, false, true, true, false, true, "GUI/ChooseResearch", true, true},
        {"research alone", false, false, true, true, false, false, "GUI/ChooseResearch", true, true},
        {"no research output: production", false, false, true, false, true, true, "GUI/ChooseProduction", true, true},
        {"production over units", false, false, false, true, true, true, "GUI/ChooseProduction", true, true},
        {"production alone", false, false, false, true, true, false, "GUI/ChooseProduction", true, true},
        {"no research output: units", false, false, true, false, false, true, "GUI/OrderUnits", true, true},
        {"units alone", false, false, false, true, false, true, "GUI/OrderUnits", true, true},
        {"nothing undecided", false, false, false, true, false, false, "GUI/EndTurn", true, true},
        {"no research output, nothing else", false, false, true, false, false, false, "GUI/EndTurn", true, true},
    };
    // Spectating is left out because it has no state of its own. Its rows take the other branch
    // below, so at() is not called with a key that would make it throw.
    const std::map<std::string, unsigned int> states = {
        {"GUI/PleaseWait", TurnButton::State::WAITING},
        {"GUI/ChooseResearch", TurnButton::State::CHOOSE_RESEARCH},
        {"GUI/ChooseProduction", TurnButton::State::CHOOSE_PRODUCTION},
        {"GUI/OrderUnits", TurnButton::State::ORDER_UNITS},
        {"GUI/EndTurn", TurnButton::State::END_TURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From a settled turn with nothing carried over from the last case.
        turn().setState(TurnButton::State::END_TURN, true, false, false);
        // The two flags go together: a defeated human is a spectator only while the computer
        // player counts as a human. For the other cases both are cleared, which also undoes the
        // case before.
        human->setDefeated(c.spectating);
        computer->setHumanControlled(c.spectating);
        human->setResearchingTechnology(c.researchNeeded ? nullptr : &optics);
        // Of four colonists two work in production in every case, so the city always produces
        // something. The other two are scientists or not, which alone decides whether there is
        // research output.
        city.setPopulation(4);
        city.setProductionColonists(2);
        city.setResearchColonists(c.researchOutput ? 2 : 0);
        // Emptied first, so that a busy city holds exactly the one entry added below and nothing
        // from the case before.
        city.clearProduction();
        if (!c.productionIdle) {
            city.setProduction(queued);
        }
        // The figures per turn are worked out from the colonists, so they are refreshed after the
        // changes. The assertions that follow check that the world really is in the state the row
        // describes before the button is judged by it.
        human->refreshResourceOutput();
        ASSERT_GT(city.getProductionPerTurn(), 0.0);
        ASSERT_EQ(human->getResearchPerTurn(true) > 0.0, c.researchOutput);
        ASSERT_EQ(city.getProductionQueue().empty(), c.productionIdle);
        if (c.unitIdle) {
            idle.resetMovement();
        } else {
            // A unit without movement left does not count as idle, even if it has no order;
            // resetting the movement makes it idle again.
            idle.setMovement(0.0);
        }
        ASSERT_EQ(human->getUnitsIdle().size(), c.unitIdle ? 1u : 0u);
        ASSERT_FALSE(human->getResearchableTechnologies().empty());
        if (c.waiting) {
            // The wait is reached by ending the turn in earnest and not by setting a state. That
            // also sends a READY, which is taken off the record here.
            turn().endTurn();
            received();
        }
        // Kept for the spectating cases: a refresh must change their caption but leave the state
        // as it was.
        const unsigned int before = turn().getState();
        turn().refresh();
        // The caption for units carries their number and so differs from the plain language text;
        // the one trooper gives "Order units (1)".
        const std::string expected = std::string(c.key) == "GUI/OrderUnits"
                                         ? "Order units (1)"
                                         : text(c.key);
        EXPECT_EQ(caption(), expected);
        EXPECT_EQ(hintOf(turn()), text(std::string(c.key) + "Hint"));
        EXPECT_EQ(turn().isEnabled(), c.enabled);
        EXPECT_EQ(turn().getHighlightMarker().isAttached(), c.highlighted);
        if (c.spectating) {
            // Spectating is no state: the button keeps the one it had.
            EXPECT_EQ(turn().getState(), c.waiting ? static_cast<unsigned int>(TurnButton::State::WAITING) : before);
        } else {
            EXPECT_EQ(turn().getState(), states.at(c.key));
        }
        // The city is remembered only while the button offers production. Under each other caption
        // it must be null, or a press could open a city that no longer needs anything.
        EXPECT_EQ(turn().getCityToProduceIn(), std::string(c.key) == "GUI/ChooseProduction" ? &city : nullptr);
    }
    human->setDefeated(false);
    computer->setHumanControlled(false);
}

TEST_F(TurnButtonPrecedenceTest, PressingOffersTheResearchPanelThenTheLastCityWithAnEmptyQueue) {
    tarsune::world::Technology& optics = world->getTechnologyManager().get("Optics");
    // Three cities with empty queues: the first and the last produce, the
    // middle one has no workers and so produces nothing.
    auto makeCity = [&](int x, unsigned int workers, unsigned int scientists) -> tarsune::world::City& {
        tarsune::world::City& city = addCity(x, 6, *human);
        // One colonist more than the two kinds need is added, so the middle city, made with 0 and
        // 0, still has a population of 1 but no one working in production.
        city.setPopulation(workers + scientists + 1);
        city.setProductionColonists(workers);
        city.setResearchColonists(scientists);
        city.clearProduction();
        return city;
    };
    tarsune::world::City& first = makeCity(4, 2, 2);
    tarsune::world::City& idle = makeCity(8, 0, 0);
    tarsune::world::City& last = makeCity(12, 2, 0);
    // The assertions below rely on figures that have to be worked out anew from the colonists just
    // assigned.
    human->refreshResourceOutput();
    ASSERT_GT(first.getProductionPerTurn(), 0.0);
    ASSERT_GT(last.getProductionPerTurn(), 0.0);
    ASSERT_EQ(idle.getProductionPerTurn(), 0.0);
    // The button offers the last city of the player's list that qualifies, so the test first makes
    // sure which one that is.
    ASSERT_EQ(human->getCities().back(), &last);

    // A new game with research per turn asks for research first; pressing
    // shows the research panel.
    turn().refresh();
    // The two scientists of the first city give research output, which puts the missing technology
    // ahead of the empty queues.
    ASSERT_EQ(caption(), text("GUI/ChooseResearch"));
    tarsune::client::gui::world::ResearchPanel& research = *hud().getResearchPanel();
    ASSERT_FALSE(research.isVisible());
    // The message a press of the button gives, sent directly so that no mouse position is needed.
    turn().sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_TRUE(research.isVisible());
    // Hiding the panel with a choice made moves the button on to the cities.
    human->setResearchingTechnology(&optics);
    // No refresh is called here: closing the research panel has to make the button look again by
    // itself. A choice has been made, so it goes on to production.
    research.setVisible(false, true);
    EXPECT_EQ(caption(), text("GUI/ChooseProduction"));
    EXPECT_EQ(turn().getCityToProduceIn(), &last);
    turn().sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    // Pressing in this state opens the city view on exactly the city the button had named.
    EXPECT_EQ(hud().getCityHUD()->getCity(), &last);
    hud().returnToMap();

    // Once the last one has something to build, the first is offered; the
    // one that produces nothing never is.
    ASSERT_FALSE(somethingToBuild(last).empty());
    last.setProduction(somethingToBuild(last));
    // The change is announced so that the button looks again. The last city now has a queue, and
    // the search goes past the middle one, which produces nothing, to the first.
    world->sendMessage(WorldMessage::CITY_CHANGED, &last);
    EXPECT_EQ(turn().getCityToProduceIn(), &first);
    first.setProduction(somethingToBuild(first));
    world->sendMessage(WorldMessage::CITY_CHANGED, &first);
    // The middle city's queue is still empty, but with no production there is nothing to choose
    // for it. No city is left to offer and the player has no units, so the button ends the turn.
    EXPECT_EQ(turn().getCityToProduceIn(), nullptr);
    EXPECT_EQ(caption(), text("GUI/EndTurn"));
}

TEST_F(MapPanelsTest, TabCyclesNearestIdleUnitsOnceAndShiftTabWalksBack) {
    Unit& a = marine(2, 2, *human);
    Unit& b = marine(4, 2, *human);
    Unit& c = marine(8, 2, *human);
    map().setSelection(&a, false, true);
    // The marines stand at x 2, 4 and 8, and the walk starts on the first. From b the first one is
    // 2 away and c is 4, yet c comes next, as the first has had its turn. Only when all three have
    // been selected does the round start again.
    const std::vector<Unit*> expected{&b, &c, &a, &b};
    for (Unit* next : expected) {
        // The first list holds keys pressed, the second keys released. They go in separate steps
        // so that the key is up again before the next round and counts as a new press.
        keys({orvek::input::Key::TAB}, {});
        keys({}, {orvek::input::Key::TAB});
        EXPECT_EQ(map().getSelectedUnit(), next);
    }
    // Shift+Tab walks back one selection at a time.
    keys({orvek::input::Key::LEFT_SHIFT, orvek::input::Key::TAB}, {});
    keys({}, {orvek::input::Key::TAB, orvek::input::Key::LEFT_SHIFT});
    // The walk ended with a and then b, so one step back is a, whichever unit is nearest.
    EXPECT_EQ(map().getSelectedUnit(), &a);

    // A click (reset) empties the visited set; Tab-selection keeps it.
    auto& idle = *map().getIdleUnitsButton();
    EXPECT_FALSE(idle.getVisited().empty());
    // The last argument tells a selection by click from one by Tab: true starts a new round, while
    // false, used below, keeps the units already visited.
    map().setSelection(&c, false, true);
    EXPECT_TRUE(idle.getVisited().empty());

    // A removed unit leaves both the history and the visited set.
    map().setSelection(&b, false, false);
    idle.getNextIdleUnit();
    // The button keeps plain pointers to units, so it has to drop them on this message or they
    // would point to a deleted unit. The unit is only announced as removed here, which leaves its
    // address usable for the two checks.
    world->sendMessage(WorldMessage::UNIT_REMOVED, &b);
    EXPECT_EQ(std::count(idle.getHistory().begin(), idle.getHistory().end(), &b), 0);
    EXPECT_EQ(idle.getVisited().count(&b), 0u);
}

TEST_F(MapPanelsTest, ShiftTabWithAShortHistoryKeepsTheSelectionAndADyingUnitLeavesIt) {
    Unit& a = marine(2, 2, *human);
    Unit& b = marine(4, 2, *human);
    map().setSelection(&a, false, true);
    keys({orvek::input::Key::LEFT_SHIFT, orvek::input::Key::TAB}, {});
    keys({}, {orvek::input::Key::TAB, orvek::input::Key::LEFT_SHIFT});
    // The history holds nothing before the current unit, so there is no step back to take. The
    // selection must stay and not become empty.
    EXPECT_EQ(map().getSelectedUnit(), &a);

    // Two units are selected together, so that the check below can tell dropping the one unit from
    // clearing the whole selection.
    map().setSelection(std::vector<Unit*>{&a, &b}, false, true);
    a.setState(6, false, false, true);
    world->sendMessage(WorldMessage::UNIT_CHANGED, &a);
    EXPECT_EQ(map().getSelectedUnits(), (MapHUD::Units{&b}));
}

TEST_F(MapPanelsTest, OrderButtonsFollowTheUnitTypeWithHintsShortcutsAndTheAdditionalPane) {
    Unit& unit = trooper(2, 2, *human);
    // A damaged unit, so that the Heal button has turns and a rate to show in its hint.
    unit.setHealth(0.4);
    // The buttons probe each order on the unit's own territory and give the unit back its target.
    tarsune::world::Territory* before = &unit.getTerritory()->getNeighbor(0);
    unit.setTarget(before, true);
    map().setSelection(&unit, false, true);
    EXPECT_TRUE(selection().isVisible());
    EXPECT_EQ(unit.getTarget(), before);
    // Move and Attack need a target: they get buttons too, in list order.
    const std::vector<std::string> names{"Move", "Attack", "Skip", "Heal", "Guard", "BuildCity",
                                         "Disband", "DestroyImprovement", "Automatize", "HoldPosition"};
    // The orders with buttons in the main row come first and the additional ones after them, each
    // group in the order of the unit's data.
    EXPECT_EQ(selection().getOrderNames(), names);
    // Four additional orders: two columns.
    EXPECT_EQ(selection().getAdditionalOrdersPane()->getContent().getDimension().getX(), 76.0f);
    EXPECT_TRUE(selection().getAdditionalOrdersToggle()->isVisible());

    // Heal: the rate in percent and the turns to full health.
    const double rate = unit.getHealingRate();
    if (rate > 0.0) {
        const std::string hint = hintOf(*selection().getOrderButton("Heal"));
        // The hint shows the rate as a whole percentage: a rate of 0.1 has to appear as "10%".
        // This is skipped for a unit that cannot heal, whose hint is covered by the next test.
        EXPECT_NE(hint.find(std::to_string(static_cast<long>(std::lround(rate * 100.0))) + "%"), std::string::npos)
            << hint;
    }

    // S gives Skip at once, on the unit's own territory.
    ASSERT_TRUE(selection().getOrderButton("Skip")->isEnabled());
    frames(30);
    received();
    keys({'S'}, {});
    keys({}, {'S'});
    std::vector<Sent> sent = received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, Command::ORDER);
    // The body of an order: the unit's ID in two bytes, the order's name as a string and the
    // target tile's ID in two bytes. Skip needs no target chosen by the player, so the unit's own
    // tile is sent.
    EXPECT_EQ(sent[0].payload, u16(unit.getID()) + str("Skip") + u16(unit.getTerritory()->getID()));

    // Another player's unit: no buttons to press, no name to change.
    Unit& stranger = trooper(5, 5, *computer);
    map().setSelection(&stranger, false, true);
    // The panel still shows a foreign unit, but its controls are disabled. The shortcut is tried
    // as well, since a key could otherwise give an order that no button offers.
    EXPECT_FALSE(selection().getNameBox()->isEnabled());
    EXPECT_FALSE(selection().getCancelOrderButton()->isVisible());
    keys({'S'}, {});
    keys({}, {'S'});
    EXPECT_TRUE(received().empty());
}

TEST_F(MapPanelsTest, TheHealHintDividesByTheRateAndShowsInfinityWithoutHealing) {
    Unit& unit = trooper(2, 2, *human);
    unit.setHealth(0.4);
    map().setSelection(&unit, false, true);
    const double rate = unit.getHealingRate();
    const std::string hint = hintOf(*selection().getOrderButton("Heal"));
    if (rate > 0.0) {
        // The missing health is 0.6, and the turns are that amount divided by the rate, rounded
        // up: at a rate of 0.25 it is 2.4 and so 3 turns. With a rate of 0 there is nothing to
        // divide by, and the hint shows the text for infinity.
        EXPECT_NE(hint.find(std::to_string(static_cast<long>(std::ceil(0.6 / rate)))), std::string::npos) << hint;
    } else {
        EXPECT_NE(hint.find(text("GUI/INFINITY")), std::string::npos) << hint;
    }
    // At full health the hint says the unit is whole, not that it has 0
    // turns to go.
    unit.setHealth(1.0);
    // The hints are built when a unit is selected. The health was changed without a message, so
    // the unit is deselected and selected again to have the hint made anew.
    map().setSelection(nullptr, false, true);
    map().setSelection(&unit, false, true);
    EXPECT_EQ(hintOf(*selection().getOrderButton("Heal")), text("Orders/HealHintWhole"));
}

TEST_F(MapPanelsTest, RenamingSendsTheNameAndTypedLettersGiveNoOrders) {
    Unit& unit = trooper(2, 2, *human);
    map().setSelection(&unit, false, true);
    received();
    orvek::gui::TextBox& box = *selection().getNameBox();
    // Gives the box the keyboard, as a click into it would. From here on the keys must end there
    // and not reach the shortcuts of the map.
    box.beginInput();
    // B would found a city and Space end the turn if the box did not take them.
    for (int key : std::vector<int>{'B', SPACE, 'S', orvek::input::Key::TAB}) {
        keys({key}, {});
        keys({}, {key});
    }
    EXPECT_TRUE(received().empty());
    // Either state is fine, as it depends on the idle unit; what must not be found is the wait,
    // which would mean that the space bar ended the turn.
    EXPECT_TRUE(turn().hasState(TurnButton::State::ORDER_UNITS) || turn().hasState(TurnButton::State::END_TURN));

    struct Case {
        const char* name;
        std::string typed;
        std::string kept;
        bool sent;
    };
    // The second case relies on the first: the refused name of 200 letters has to bring back
    // "Scout", the name set just before. Running them in another order would need another expected
    // name.
    const Case cases[] = {
        {"a valid name is set and sent", "Scout", "Scout", true},
        {"a name the filter refuses restores the unit's", std::string(200, 'x'), "Scout", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The typed name is taken as plain text, so that markup signs in it would stay letters and
        // not be read as tags.
        box.setCaption(orvek::video::Text::fromPlainText(c.typed));
        // The panel takes the new name over when the box reports a changed value; setting the
        // caption alone is not the player's input.
        box.sendMessage(orvek::gui::MessageType::VALUE_CHANGED, nullptr);
        EXPECT_EQ(unit.getName(), c.kept);
        std::vector<Sent> sent = received();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].command, Command::RENAME_UNIT);
            // The body holds the unit's ID in two bytes and then the accepted name as a string.
            EXPECT_EQ(sent[0].payload, u16(unit.getID()) + str(c.kept));
        } else {
            EXPECT_TRUE(sent.empty());
            // After a refusal the box itself must show the old name again, or it would go on
            // displaying a name the unit does not have.
            EXPECT_EQ(box.getCaption(), c.kept);
        }
    }
}

TEST_F(MapPanelsTest, EventLinesByTypeForThePlayerAndTheCurrentTurn) {
    const unsigned int me = human->getID();
    const unsigned int them = computer->getID();
    const unsigned int cy = third->getID();
    orvek::core::Packet none;
    orvek::core::Packet place;
    // The place of an event is the ID of its tile in four bytes. The other packet stays empty, for
    // events without data and for the case where a line needs data and finds too little.
    place.encode(at(3, 3).getID(), 4);
    struct Case {
        const char* name;
        // A function instead of a finished event: the helper reads the current turn when it runs,
        // and the turn is set to 3 only after the table has been built. Events made right here
        // would carry the turn from before.
        std::function<Event&()> make;
        bool consumed;
        std::size_t lines;
    };
    // The two expected values are separate: add tells whether the event was dealt with, the count
    // whether it gave a line. An alliance of the player's own is dealt with but gives none in this
    // list, while a foreign receiver, another turn, an unknown player or missing texts make add
    // return false.
    const Case cases[] = {
        {"receiver -1 is shown", [&]() -> Event& { return event(Event::CityGrown, {"Alpha"}, none); }, true, 1},
        {"another player's never", [&]() -> Event& { return event(Event::CityGrown, {"Alpha"}, none, int(them)); },
         false, 0},
        {"an earlier turn is not this turn's",
         [&]() -> Event& { return event(Event::CityGrown, {"Alpha"}, none, -1, 7); }, false, 0},
        {"an alliance of two others", [&]() -> Event& { return event(Event::AllianceEntered, {}, players(them, cy)); },
         true, 1},
        {"an alliance with the player is the history's",
         [&]() -> Event& { return event(Event::AllianceEntered, {}, players(me, cy)); }, true, 0},
        {"an unknown player", [&]() -> Event& { return event(Event::WarEntered, {}, players(them, 99)); }, false, 0},
        {"a short data packet", [&]() -> Event& { return event(Event::WarEntered, {}, none); }, false, 0},
        {"enemy detected, no place", [&]() -> Event& { return event(Event::EnemyDetected, {"Mindworm", ""}, place); },
         true, 1},
        {"too few texts", [&]() -> Event& { return event(Event::EnemyDetected, {"Mindworm"}, place); }, false, 0},
        {"a type without a line", [&]() -> Event& { return event(Event::FlavorWelcome, {}, none); }, false, 0},
        {"an unknown unit type", [&]() -> Event& { return event(Event::LifeformDiscovered, {"Nope"}, place); }, false,
         0},
    };
    world->getParameters().setTurn(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events().clearItems();
        // The events stay in the manager from case to case; only the list is cleared, so the count
        // below belongs to this event alone.
        Event& e = c.make();
        EXPECT_EQ(events().add(e), c.consumed);
        EXPECT_EQ(events().getItemCount(), c.lines);
    }
    // The two texts of EnemyDetected: the place only with the "near" text.
    events().clearItems();
    events().add(event(Event::EnemyDetected, {"Mindworm", "Delta"}, place));
    ASSERT_EQ(events().getItemCount(), 1u);
    auto* line = dynamic_cast<EventsList::EventListItem*>(events().getItems()[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->getCenterLabel()->getCaption().toString().find("Delta"), std::string::npos);
    EXPECT_EQ(line->getColor(), orvek::core::Color::RED);

    // The seventh text of a fight tells whether the unit died: the disband icon.
    for (const char* died : {"1", "0"}) {
        SCOPED_TRACE(died);
        events().clearItems();
        events().add(event(Event::UnitAttackedByUnit, {"Rex", "Marine", "1", "2", "3", "4", died, "x", ""}, place));
        ASSERT_EQ(events().getItemCount(), 1u);
        auto* fight = dynamic_cast<EventsList::EventListItem*>(events().getItems()[0]);
        ASSERT_NE(fight->getRightLabel(), nullptr);
        const std::string icon = fight->getRightLabel()->getCaption().toString();
        // With "1" as the seventh text the line must carry the disband icon, and with "0" the
        // ordinary attack icon.
        EXPECT_NE(icon.find(std::string(died) == "1" ? "Orders/Disband" : "Orders/Attack"), std::string::npos) << icon;
    }
}

// The names in an event are the players': each stays as written on the one
// line, in the line's own style, whatever markup it holds; the line's own
// markup is read, in the list and in the events panel alike.
TEST_F(MapPanelsTest, EventLinesShowCityAndUnitNamesAsWritten) {
    orvek::core::Packet place;
    place.encode(at(3, 3).getID(), 4);
    // Each piece of markup in these names would leave a trace if it were read: the line break a
    // second line, the icon an item that is not a string, the colour red letters, the size of
    // 60000 a font above the limit, and the hint would take its text out of the line. The checks
    // below look for these one by one.
    const std::string rex = "<style color='Red'/>Rex<br/>";
    const std::string marine = "Ma<rine <icon texture='x'/><style size='60000'/>";
    const std::string city = "<hint>swallowed</hint>Alpha";
    struct Case {
        const char* name;
        unsigned int type;
        std::vector<std::string> texts;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"killed by a unit", Event::UnitKilledByUnit, {rex, marine, "1", "2", "3", "4", "1", "x", ""}, {rex, marine}},
        {"attacked by a unit", Event::UnitAttackedByUnit, {marine, rex, "1", "2", "3", "4", "0", "x", city},
         {marine, rex, city}},
        {"a city captured", Event::UnitCapturedCity, {rex, city}, {rex, city}},
    };
    world->getParameters().setTurn(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events().clearItems();
        ASSERT_TRUE(events().add(event(c.type, c.texts, place)));
        ASSERT_EQ(events().getItemCount(), 1u);
        auto* line = dynamic_cast<EventsList::EventListItem*>(events().getItems()[0]);
        ASSERT_NE(line, nullptr);
        orvek::gui::Label& label = *line->getCenterLabel();
        const orvek::video::Text& shown = label.getCaption();
        // One laid-out line proves that the line break inside the name was not carried out.
        ASSERT_EQ(shown.getLines().size(), 1u) << shown.toString();
        const std::string written = shown.toString();
        // The line's own style tag, in contrast, must have been read as a tag; found among the
        // letters it would mean that the whole line was treated as plain text.
        EXPECT_EQ(written.find("<style name='Shadowed'/>"), std::string::npos) << "the line's markup is read";
        for (const std::string& name : c.names) {
            EXPECT_NE(written.find(name), std::string::npos) << written;
        }
        for (const auto& item : shown.getLines()[0]) {
            // This must stop the test on failure, because the next line casts the item to a string
            // without a check.
            ASSERT_EQ(item->getType(), orvek::video::TextItem::STRING) << written;
            const auto& string = static_cast<const orvek::video::String&>(*item);
            EXPECT_NE(string.getStyle().getColor(), orvek::core::Color::RED) << string.toString();
            EXPECT_LE(string.getEffectiveStyle().getSize(), orvek::video::FontStyle::MAX_SIZE);
        }
        // The line is laid out and drawn.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            frames(1);
            return !label.isModified();
        }));
    }
    // The events panel builds its lines the same way.
    auto* panel = hud().getEventsPanel();
    ASSERT_NE(panel, nullptr);
    // The panel shows the events of earlier turns too, so one of turn 2 is stored although the
    // game is at turn 3. Showing the panel afterwards fills its list from the event manager.
    event(Event::UnitCapturedCity, {rex, city}, place, -1, 2);
    panel->setVisible(true, true);
    bool found = false;
    for (orvek::gui::Component* item : panel->getEventsList()->getItems()) {
        auto* line = dynamic_cast<EventsList::EventListItem*>(item);
        // The name is searched for with its markup as written: a name that had been read as tags
        // would not contain these letters any more, and no line would be found.
        if (line != nullptr && line->getCenterLabel()->getCaption().toString().find(rex) != std::string::npos) {
            found = true;
            EXPECT_EQ(line->getCenterLabel()->getCaption().getLines().size(), 1u);
        }
    }
    EXPECT_TRUE(found);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        frames(1);
        return !panel->getEventsList()->isModified();
    }));
}

TEST_F(MapPanelsTest, EveryTypeCodeEitherGivesALineOrNoneAndNeverThrows) {
    // Generous texts and data for every type: the line is built or the
    // event is dropped with a log line, whatever its type.
    orvek::core::Packet data;
    // The packet suits several layouts at once: a line about one player reads the first byte, a
    // line about two the first two. A type that reads a tile from the front gets a mixture of
    // these bytes and has to refuse it without throwing.
    data.encode(computer->getID(), 1);
    data.encode(third->getID(), 1);
    data.encode(at(3, 3).getID(), 4);
    const std::vector<std::string> texts{"Alpha", "Marine", "1", "2", "0", "1", "0", "4", "Delta"};
    // The types whose lines need nothing from the content tables but the
    // texts above, the faction-less players or a unit type.
    const std::set<unsigned int> shown{Event::CityAttackedByUnit, Event::CityGrown,    Event::CityRazedByUnit,
                                       Event::CityStarving,
                                       Event::EnemyDetected,      Event::UnitAttackedByUnit,
                                       Event::UnitAttackedCity,   Event::UnitAttackedUnit,
                                       Event::UnitCapturedCity,   Event::UnitDisbanded,
                                       Event::UnitMoveBlocked,
                                       Event::UnitKilledByUnit,   Event::UnitKilledUnit,
                                       Event::UnitRazedCity,
                                       Event::FlavorAlienAggressionImminent};
    // Runs over the codes themselves, so a newly added type is tried here without touching the
    // test; only a type whose line must appear has to be added to the set above.
    for (unsigned int type = 0; type < Event::TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        events().clearItems();
        // Declared outside the macro, since the assignment happens inside the statement it guards
        // and the value is needed afterwards.
        bool consumed = false;
        EXPECT_NO_THROW(consumed = events().add(event(type, texts, data)));
        if (shown.count(type) != 0) {
            EXPECT_TRUE(consumed);
            EXPECT_EQ(events().getItemCount(), 1u);
        }
        if (!consumed) {
            // An event that was refused may not leave a half-built line behind.
            EXPECT_EQ(events().getItemCount(), 0u);
        }
    }
}

// Every row kind of the events list: the line's text, its icon, its tint and
// its tooltip, over language texts that show each argument where it lands.
// With a building type and a technology for the lines that name them.
class EventLinesTest : public MapPanelsTest {
protected:
    // Lines about a building or a technology look the name up in the world's tables, so both must
    // exist there and have a language text.
    void writeMoreContent() override {
        MapPanelsTest::writeMoreContent();
        writeGame("Buildings/Hut.xml", "<building cost=\"10\" upkeep=\"0\"/>");
        language->set("Buildings/Hut", "Hut");
        writeGame("Technologies/Gravity.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"1\" subTier=\"1\"/>");
        language->set("Technologies/Gravity", "Gravity");
    }
};

TEST_F(EventLinesTest, EachKindOfEventLineHasItsTextIconTintAndTooltip) {
    using Texts = std::vector<std::string>;
    // KEY texts: the type's name and its arguments between brackets.
    auto pattern = [this](const std::string& key, unsigned int arguments) {
        // Builds a text that shows its own key and its arguments: two arguments for
        // "Events/PeaceEntered" give "Events/PeaceEntered(%1%;%2%)". A finished line therefore
        // tells which text was used and in which order the arguments were put in.
        std::string text = key + "(";
        for (unsigned int k = 1; k <= arguments; ++k) {
            text += (k > 1 ? ";%" : "%") + std::to_string(k) + "%";
        }
        language->set(key, text + ")");
    };
    // The texts are grouped by their number of arguments. This group takes two, the next one, and
    // the one after it three, where the third is the place or an empty string.
    for (const char* name : {"AllianceEntered", "AllianceTerminated", "Denounced", "NonAggressionEntered",
                             "NonAggressionTerminated", "PeaceEntered", "Praised", "WarEntered", "BuildingDismantled",
                             "BuildingProductionComplete", "CityAttackedByUnit", "UnitAttackedCity",
                             "CityDamagedByOther", "OtherDamagedCity", "CityCapturedByPlayer", "CityRazedByOther",
                             "OtherRazedCity", "CityRazedByUnit", "UnitRazedCity", "EnemyDetected",
                             "OperationProductionComplete", "UnitCapturedCity", "UnitProductionComplete",
                             "HintPopulationLost", "HintSufferedDamage", "HintInflictedDamage",
                             "ImprovementLost", "UnitMoveBlockedBy"}) {
        pattern(std::string("Events/") + name, 2);
    }
    for (const char* name : {"CityGrown", "CityStarving", "ContactEstablished", "Era1Entered", "Era2Entered",
                             "NewsBlackHoleGeneratorBuilt", "NewsNuclearLaunchCenterBuilt", "NewsFactionEliminated",
                             "ResearchComplete", "UnitDisbanded", "UnitMoveBlocked", "NearX", "Discovered"}) {
        pattern(std::string("Events/") + name, 1);
    }
    for (const char* name : {"OtherDamagedUnit", "OtherKilledUnit", "UnitDamagedByOther", "UnitKilledByOther",
                             "UnitAttackedByUnit", "UnitAttackedUnit", "UnitAttackedUnitAndWasDestroyed",
                             "UnitKilledByUnit", "UnitKilledUnit"}) {
        pattern(std::string("Events/") + name, 3);
    }
    // The remaining texts take no arguments. The resource's name is part of the key: an event with
    // the text "Energy" uses "Events/OutOfEnergy" and, for its tooltip, "Events/OutOfEnergyHint".
    // "Other/Storm" stands in an event as a key and must come out as "a storm".
    language->set("Events/FlavorAlienAggressionImminent", "They come");
    language->set("Events/OutOfEnergy", "No energy");
    language->set("Events/OutOfEnergyHint", "Build reactors");
    language->set("Events/OutOfFoodHint", "Farm more");
    language->set("Other/Storm", "a storm");
    language->set("Factions/Concord", "the Concord");
    world->getParameters().setTurn(3);

    const tarsune::world::Faction& concord = *computer->getFaction();
    // Two ways to name a faction: lines between two players show the icon with the leader's title
    // and surname, while news about one player shows the icon with the faction's display name.
    // Both players belong to the Concord, so the pair repeats the same leader.
    const std::string leader = concord.getIconTag(16) + " " + concord.getLeaderTitleAndSurname();
    const std::string label = concord.getIconTag(16) + " " + concord.getDisplayName();
    const std::string pair = "(" + leader + ";" + leader + ")";
    auto icon = [](const std::string& texture) { return "<icon texture='" + texture + "'/>"; };
    auto textureOf = [](const std::string& tag) {
        // Cuts the texture out of an icon tag, so that size and colour do not matter when icons
        // are compared: the tag for the icon "Orders/Move" gives "texture='Orders/Move". The 9 is
        // the length of "texture='", which lets the search begin after the opening quote. A tag
        // without a texture is returned whole.
        const std::size_t from = tag.find("texture='");
        return from == std::string::npos ? tag : tag.substr(from, tag.find('\'', from + 9) - from);
    };
    const std::string hut = world->getBuildingTypeManager().get("Hut").getIconTag(0);
    const std::string missile = world->getOperationTypeManager().get("Missile").getIconTag(0);
    const std::string marineIcon = world->getUnitTypeManager().get("Marine").getIconTag(0);
    const std::string fungus = world->getFeatureManager().get("Fungus").getDisplayName();
    const std::string tech = world->getTechnologyManager().get("Gravity").getDisplayName();
    orvek::core::Packet one;
    // Three packets serve the whole table: one player's ID, two players' IDs, and nothing for
    // lines that live on their texts alone.
    one.encode(computer->getID(), 1);
    const orvek::core::Packet two = players(computer->getID(), third->getID());
    const orvek::core::Packet none;
    // The third and fourth text are the numbers in the tooltip about lost population, which
    // therefore reads (3;4).
    const Texts population{"Alpha", "Rex", "3", "4"};
    const std::string lost = "Events/HintPopulationLost(3;4)";
    // For damage by something other than a unit, the third and fourth text are the figures, the
    // fifth tells whether the unit died and the sixth is the place. An empty place leaves the last
    // argument empty, as in "(Rex;a storm;)".
    const Texts shot{"Rex", "Other/Storm", "1", "2", "1", "Delta"};
    const Texts hit{"Rex", "Other/Storm", "1", "2", "0", ""};
    const std::string suffered = "Events/HintSufferedDamage(1;2)";
    // In a fight the third and fifth text make up the damage suffered, here (1;3), and the fourth
    // and sixth the damage inflicted, (2;4). The seventh is the death flag and the ninth the
    // place. The figures all differ, so mixed-up texts would show in the tooltip.
    const Texts fight{"Rex", "Marine", "1", "2", "3", "4", "0", "x", "Delta"};
    const Texts fatal{"Rex", "Marine", "1", "2", "3", "4", "1", "x", ""};
    const std::string exchanged = "Events/HintSufferedDamage(1;3)Events/HintInflictedDamage(2;4)";
    const std::string near = "Events/NearX(Delta)";
    struct Case {
        unsigned int type;
        Texts texts;
        orvek::core::Packet data;
        std::string text;
        std::string icon;
        bool red;
        std::string hint;
    };
    // Many kinds come in pairs that share an icon and arguments and differ in side: a unit
    // attacking the player's city gives a red line, the player attacking a city a white one.
    // Fights choose by the death flag as well: the player's own attack uses another text and the
    // disband icon when the attacker fell, but stays white. A blocked move names the blocker only
    // if its second text is not empty.
    const Case cases[] = {
        {Event::AllianceEntered, {}, two, "Events/AllianceEntered" + pair, icon("Events/AllianceEntered"), false, ""},
        {Event::AllianceTerminated, {}, two, "Events/AllianceTerminated" + pair, icon("Events/AllianceTerminated"),
         false, ""},
        {Event::Denounced, {}, two, "Events/Denounced" + pair, icon("Events/Denounced"), false, ""},
        {Event::NonAggressionEntered, {}, two, "Events/NonAggressionEntered" + pair,
         icon("Events/NonAggressionEntered"), false, ""},
        {Event::NonAggressionTerminated, {}, two, "Events/NonAggressionTerminated" + pair,
         icon("Events/NonAggressionTerminated"), false, ""},
        {Event::PeaceEntered, {}, two, "Events/PeaceEntered" + pair, icon("Events/PeaceEntered"), false, ""},
        {Event::Praised, {}, two, "Events/Praised" + pair, icon("Events/Praised"), false, ""},
        {Event::WarEntered, {}, two, "Events/WarEntered" + pair, icon("Events/WarEntered"), false, ""},
        {Event::BuildingDismantled, {"Alpha", "Hut"}, none, "Events/BuildingDismantled(Alpha;Hut)", hut, true, ""},
        {Event::BuildingProductionComplete, {"Alpha", "Hut"}, none, "Events/BuildingProductionComplete(Alpha;Hut)",
         hut, false, ""},
        {Event::CityAttackedByUnit, population, none, "Events/CityAttackedByUnit(Alpha;Rex)",
         icon("Events/CityAttackedByUnit"), true, lost},
        {Event::UnitAttackedCity, population, none, "Events/UnitAttackedCity(Alpha;Rex)",
         icon("Events/CityAttackedByUnit"), false, lost},
        {Event::CityDamagedByOther, {"Alpha", "Other/Storm", "3", "4"}, none,
         "Events/CityDamagedByOther(Alpha;a storm)", icon("Events/CityDamagedByOther"), true, lost},
        {Event::OtherDamagedCity, {"Alpha", "Other/Storm", "3", "4"}, none, "Events/OtherDamagedCity(Alpha;a storm)",
         icon("Events/CityDamagedByOther"), false, lost},
        {Event::CityCapturedByPlayer, {"Alpha", "Concord"}, none, "Events/CityCapturedByPlayer(Alpha;the Concord)",
         icon("Orders/BuildCity"), true, ""},
        {Event::CityGrown, {"Alpha"}, none, "Events/CityGrown(Alpha)", icon("Orders/BuildCity"), false, ""},
        {Event::CityStarving, {"Alpha"}, none, "Events/CityStarving(Alpha)", icon("Orders/BuildCity"), true,
         "Farm more"},
        {Event::CityRazedByOther, {"Alpha", "Other/Storm"}, none, "Events/CityRazedByOther(Alpha;a storm)",
         icon("Orders/BuildCity"), true, ""},
        {Event::OtherRazedCity, {"Alpha", "Other/Storm"}, none, "Events/OtherRazedCity(Alpha;a storm)",
         icon("Orders/BuildCity"), false, ""},
        {Event::CityRazedByUnit, {"Alpha", "Rex"}, none, "Events/CityRazedByUnit(Alpha;Rex)",
         icon("Orders/BuildCity"), true, ""},
        {Event::UnitRazedCity, {"Alpha", "Rex"}, none, "Events/UnitRazedCity(Alpha;Rex)", icon("Orders/BuildCity"),
         false, ""},
        {Event::ContactEstablished, {}, one, "Events/ContactEstablished(" + concord.getDisplayName() + ")",
         icon("Events/Discovered"), false, ""},
        {Event::EnemyDetected, {"Mindworm", "Delta"}, none, "Events/EnemyDetected(Mindworm;" + near + ")",
         icon("Events/Discovered"), true, ""},
        {Event::Era1Entered, {}, one, "Events/Era1Entered(" + label + ")", icon("Events/Era1Entered"), false, ""},
        {Event::Era2Entered, {}, one, "Events/Era2Entered(" + label + ")", icon("Events/Era2Entered"), false, ""},
        {Event::NewsBlackHoleGeneratorBuilt, {}, one, "Events/NewsBlackHoleGeneratorBuilt(" + label + ")",
         icon("Events/NewsBlackHoleGeneratorBuilt"), false, ""},
        {Event::NewsNuclearLaunchCenterBuilt, {}, one, "Events/NewsNuclearLaunchCenterBuilt(" + label + ")",
         icon("Events/NewsNuclearLaunchCenterBuilt"), false, ""},
        {Event::FeatureDiscovered, {"Fungus"}, none, "Events/Discovered(" + fungus + ")", icon("Events/Discovered"),
         false, ""},
        {Event::ImprovementLost, {"Fungus", "Delta"}, none, "Events/ImprovementLost(" + fungus + ";" + near + ")",
         icon("Orders/DestroyImprovement"), true, ""},
        {Event::LifeformDiscovered, {"Marine"}, none, "Events/Discovered(Marine)", icon("Events/Discovered"), false,
         ""},
        {Event::OperationProductionComplete, {"Alpha", "Missile"}, none,
         "Events/OperationProductionComplete(Alpha;Missile)", missile, false, ""},
        {Event::OtherDamagedUnit, hit, none, "Events/OtherDamagedUnit(Rex;a storm;)", icon("Orders/Deploy"), false,
         suffered},
        {Event::OtherKilledUnit, shot, none, "Events/OtherKilledUnit(Rex;a storm;" + near + ")",
         icon("Orders/Disband"), false, suffered},
        {Event::UnitDamagedByOther, hit, none, "Events/UnitDamagedByOther(Rex;a storm;)", icon("Orders/Deploy"), true,
         suffered},
        {Event::UnitKilledByOther, shot, none, "Events/UnitKilledByOther(Rex;a storm;" + near + ")",
         icon("Orders/Disband"), true, suffered},
        {Event::OutOfResource, {"Energy"}, none, "No energy", icon("None"), true, "Build reactors"},
        {Event::ResearchComplete, {"Gravity"}, none, "Events/ResearchComplete(" + tech + ")",
         icon("Events/ResearchComplete"), false, ""},
        {Event::UnitAttackedByUnit, fight, none, "Events/UnitAttackedByUnit(Rex;Marine;" + near + ")",
         icon("Orders/Attack"), true, exchanged},
        {Event::UnitAttackedUnit, fight, none, "Events/UnitAttackedUnit(Rex;Marine;" + near + ")",
         icon("Orders/Attack"), false, exchanged},
        // An attack the attacker did not survive, its foe left standing.
        {Event::UnitAttackedUnit, fatal, none, "Events/UnitAttackedUnitAndWasDestroyed(Rex;Marine;)",
         icon("Orders/Disband"), false, exchanged},
        {Event::UnitKilledByUnit, fatal, none, "Events/UnitKilledByUnit(Rex;Marine;)", icon("Orders/Disband"), true,
         exchanged},
        {Event::UnitKilledUnit, fatal, none, "Events/UnitKilledUnit(Rex;Marine;)", icon("Orders/Disband"), false,
         exchanged},
        {Event::UnitCapturedCity, {"Rex", "Alpha"}, none, "Events/UnitCapturedCity(Rex;Alpha)",
         icon("Orders/BuildCity"), false, ""},
        {Event::UnitDisbanded, {"Rex"}, none, "Events/UnitDisbanded(Rex)", icon("Orders/Disband"), true, ""},
        {Event::UnitMoveBlocked, {"Rex"}, none, "Events/UnitMoveBlocked(Rex)", icon("Orders/Move"), true, ""},
        {Event::UnitMoveBlocked, {"Rex", ""}, none, "Events/UnitMoveBlocked(Rex)", icon("Orders/Move"), true, ""},
        {Event::UnitMoveBlocked, {"Rex", "Marine"}, none, "Events/UnitMoveBlockedBy(Rex;Marine)", icon("Orders/Move"),
         true, ""},
        {Event::UnitProductionComplete, {"Alpha", "Rex", "Marine"}, none, "Events/UnitProductionComplete(Alpha;Rex)",
         marineIcon, false, ""},
        {Event::FlavorAlienAggressionImminent, {}, none, "They come", icon("Events/FlavorAlienAggressionImminent"),
         true, ""},
        {Event::NewsFactionEliminated, {}, one, "Events/NewsFactionEliminated(" + label + ")", icon("Orders/Disband"),
         false, ""},
    };
    for (const Case& c : cases) {
        // Names the failing row by its event type; at() throws if a type has no name, so a row
        // cannot go unnamed.
        SCOPED_TRACE(Event::NAME_MAP.at(c.type));
        events().clearItems();
        ASSERT_TRUE(events().add(event(c.type, c.texts, c.data)));
        ASSERT_EQ(events().getItemCount(), 1u);
        auto* line = dynamic_cast<EventsList::EventListItem*>(events().getItems()[0]);
        ASSERT_NE(line, nullptr);
        // The expected text goes through the same parser before the comparison, so that icon tags
        // are written out alike on both sides.
        EXPECT_EQ(line->getCenterLabel()->getCaption().toString(),
                  orvek::video::Text(c.text).toString());
        ASSERT_NE(line->getRightLabel(), nullptr);
        // The icon as drawn: the label's own colour stands for the tag's.
        EXPECT_EQ(textureOf(line->getRightLabel()->getCaption().toString()), textureOf(c.icon));
        EXPECT_EQ(line->getColor(), c.red ? orvek::core::Color::RED : orvek::core::Color::WHITE);
        // An empty expectation means no tooltip, which hintOf also gives as an empty string.
        EXPECT_EQ(hintOf(*line), c.hint.empty() ? "" : orvek::video::Text(c.hint).toString());
    }
}

TEST_F(MapPanelsTest, ChoosingAndClearingLinesAndTheTurnStart) {
    orvek::core::Packet place;
    place.encode(at(3, 3).getID(), 4);
    world->getParameters().setTurn(2);
    Unit& unit = marine(2, 2, *human);
    unit.setName("Rex");
    orvek::core::Packet fight;
    // A fight's packet holds the unit's ID in two bytes and then the tile's ID in four. The name
    // stands in the texts, so a line knows both, and choosing it needs both to fit.
    fight.encode(unit.getID(), 2);
    fight.encode(at(2, 2).getID(), 4);
    const std::vector<std::string> texts{"Mindworm", "Rex", "1", "2", "3", "4", "0", "x", ""};
    // The events go in by message here and not by add, which is the way they reach the list during
    // a game.
    world->sendMessage(WorldMessage::EVENT_CREATED, &event(Event::UnitAttackedByUnit, texts, fight));
    world->sendMessage(WorldMessage::EVENT_CREATED, &event(Event::EnemyDetected, {"Mindworm", ""}, place));
    ASSERT_EQ(events().getItemCount(), 2u);
    // Choosing the fight selects the unit of that name and removes the line.
    events().setSelectedItemID(0, true);
    EXPECT_EQ(map().getSelectedUnit(), &unit);
    // The chosen line is removed and the other one stays, so it moves from index 1 to 0. The next
    // selection counts on that.
    EXPECT_EQ(events().getItemCount(), 1u);

    // A unit of another name under the ID is not selected.
    map().clearSelection();
    unit.setName("Other");
    // The event still says "Rex", while the unit with its ID is now called "Other". An ID alone
    // does not prove that it is the same unit, so the choice must not select it.
    world->sendMessage(WorldMessage::EVENT_CREATED, &event(Event::UnitAttackedByUnit, texts, fight));
    // The detected enemy is at 0 and the new fight was added behind it, hence index 1.
    events().setSelectedItemID(1, true);
    EXPECT_EQ(map().getSelectedUnit(), nullptr);

    // The map list empties when processing starts; the history does not.
    world->sendMessage(WorldMessage::EVENT_CREATED, &event(Event::EnemyDetected, {"Mindworm", ""}, place));
    EXPECT_FALSE(events().isEmpty());
    world->sendMessage(WorldMessage::PROCESSING_STARTED, nullptr);
    EXPECT_TRUE(events().isEmpty());
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    // With false the list works as a history: it is filled from the event manager by refresh and
    // not by the messages of the current turn. That is why it still finds the events the map's
    // list has just dropped.
    EventsList history(hud(), false);
    history.refresh();
    // Headings between the turns, then the events newest first.
    EXPECT_GE(history.getItemCount(), 4u);
    // Headings have an empty name and event lines do not, which is how these tests tell them
    // apart. The newest turn's heading comes first.
    EXPECT_TRUE(history.getItems()[0]->getName().empty());
}

TEST_F(MapPanelsTest, ANewLineSlidesInFrom234AndReachesZeroWithinASecond) {
    orvek::core::Packet place;
    place.encode(at(3, 3).getID(), 4);
    world->sendMessage(WorldMessage::EVENT_CREATED, &event(Event::EnemyDetected, {"Mindworm", ""}, place));
    ASSERT_EQ(events().getItemCount(), 1u);
    auto* line = events().getItems()[0];
    // An update with no time passed puts the line at its starting place without moving it on.
    line->update(0);
    EXPECT_EQ(line->getPosition().getX(), 234.0f);
    line->update(500);
    // Halfway through, the line only has to be somewhere between start and goal, so the check does
    // not depend on the shape of the movement.
    EXPECT_GT(line->getPosition().getX(), 0.0f);
    EXPECT_LT(line->getPosition().getX(), 234.0f);
    line->update(500);
    // The two updates of 500 add up to the full second, and the line must then stand exactly at 0
    // with no rest left over.
    EXPECT_EQ(line->getPosition().getX(), 0.0f);
}

TEST_F(MapPanelsTest, TheEventsPanelRefillsWhenShownAndClosesWithItsButton) {
    auto* panel = hud().getEventsPanel();
    ASSERT_NE(panel, nullptr);
    orvek::core::Packet place;
    place.encode(at(3, 3).getID(), 4);
    event(Event::EnemyDetected, {"Mindworm", ""}, place, -1, 1);
    event(Event::CityGrown, {"Alpha"}, place, -1, 2);
    // This one is addressed to the computer player, so it may not appear in the human's history.
    // The count of four below would otherwise be five.
    event(Event::CityGrown, {"Beta"}, place, int(computer->getID()), 2);
    panel->setVisible(true, true);
    // Newest first: heading 2, Alpha, heading 1, the enemy.
    ASSERT_EQ(panel->getEventsList()->getItemCount(), 4u);
    EXPECT_TRUE(panel->getEventsList()->getItems()[0]->getName().empty());
    EXPECT_FALSE(panel->getEventsList()->getItems()[1]->getName().empty());
    EXPECT_TRUE(panel->getEventsList()->getItems()[2]->getName().empty());
    // A chosen line stays in the history.
    panel->getEventsList()->setSelectedItemID(1, true);
    EXPECT_EQ(panel->getEventsList()->getItemCount(), 4u);
    panel->getCloseButton()->sendMessage(orvek::gui::MessageType::ACTIVATED, nullptr);
    EXPECT_FALSE(panel->isVisible());
}

} // namespace

namespace {

TEST_F(MapPanelsTest, OperationsWaitingForOrdersAreCountedByTypeAndARowSelectsTheFirst) {
    auto& panel = *map().getOperationsPanel();
    std::vector<tarsune::world::Operation*> pods;
    // Three operations of one type and one of another for the human give two rows and a total of
    // four. The one for the computer player below must not be counted.
    for (int i = 0; i < 3; ++i) {
        pods.push_back(&addPod(*human));
    }
    auto* colony = new tarsune::world::Operation(*world, world->getOperationTypeManager().get("ColonyPod"), *human);
    // The operation is made with new and handed to the manager; the test keeps the pointer only to
    // change its state later.
    world->getOperationManager().add(colony);
    addPod(*computer);
    // The panel counts the waiting operations when processing ends, so this message has to come
    // after all of them have been added.
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    EXPECT_TRUE(panel.isVisible());
    ASSERT_EQ(panel.getList()->getItemCount(), 2u);
    std::vector<std::string> captions;
    for (orvek::gui::AbstractListItem* row : panel.getList()->getItems()) {
        captions.push_back(dynamic_cast<orvek::gui::ListItem*>(row)->getCenterLabel()->getCaption().toString());
    }
    // The captions are searched for in the whole list, so the test does not fix the order of the
    // rows.
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Pod (3)"), captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "ColonyPod (1)"), captions.end());
    EXPECT_EQ(panel.getTitle()->getCaption().toString(), text("GUI/Operations") + " (4)");
    EXPECT_EQ(panel.getContent().getDimension().getY(), 80.0f);

    // A row selects the first waiting operation of its type.
    const int row = panel.getList()->getItemID(orvek::core::toString(pods[0]->getID()));
    // A row is named after the ID of its type's first operation. If the lookup failed, selecting
    // the index below would test nothing, so the test stops here.
    ASSERT_GE(row, 0);
    panel.getList()->setSelectedItemID(row, true);
    EXPECT_EQ(map().getSelectedOperation(), pods[0]);

    // A deploying operation leaves the count at once; without any the panel hides.
    for (tarsune::world::Operation* pod : pods) {
        pod->setState(tarsune::world::Operation::DEPLOY, false, false, true);
        world->sendMessage(WorldMessage::OPERATION_CHANGED, pod);
    }
    // The three pods have gone to deployment one after the other, which leaves the one colony pod.
    // It is deployed next, and the panel has nothing left to show.
    EXPECT_EQ(panel.getTotal(), 1u);
    colony->setState(tarsune::world::Operation::DEPLOY, false, false, true);
    world->sendMessage(WorldMessage::OPERATION_CHANGED, colony);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(MapPanelsTest, AnOperationRowWithItsIconFitsThePanelAndStaysInViewWhenSelected) {
    auto& panel = *map().getOperationsPanel();
    // This type's icon comes from the game's data and is 64 pixels square, larger than a row
    // should grow; the operation is handed to the manager like the others.
    auto* missile = new tarsune::world::Operation(*world, world->getOperationTypeManager().get("Missile"), *human);
    world->getOperationManager().add(missile);
    world->sendMessage(WorldMessage::PROCESSING_FINISHED, nullptr);
    ASSERT_EQ(panel.getList()->getItemCount(), 1u);
    // The row, its icon beside its caption, fits in the panel's room for one
    // row: a taller icon cut the row, and the selection scrolled the caption
    // out of view.
    orvek::gui::AbstractListItem& row = *panel.getList()->getItem(0);
    // The row is compared with the height of the list, since a row that is taller can be scrolled
    // within.
    EXPECT_LE(row.getDimension().getY(), panel.getList()->getDimension().getY());
    panel.getList()->setSelectedItemID(0, true);
    EXPECT_EQ(map().getSelectedOperation(), missile);
    // Selecting a row scrolls it into view. For a row that fits there is nothing to scroll, so the
    // length must stay 0.
    EXPECT_EQ(panel.getList()->getScrollBar()->getScrolledLength(), 0u);
}

} // namespace

// Space ends the turn only over the bare map: behind the in-game menu it
// ends nothing (nor does Control+Space), and in a window with a close button
// it closes the window, not the turn; so does Escape, which opens the menu
// over none of them.
TEST_F(MapPanelsTest, SpaceEndsNoTurnWhileTheMenuOrAWindowIsOpen) {
    dismissReportAndTip();
    turn().refresh();
    // With nothing undecided the space bar would end the turn at once, so each silence below is
    // due to the open window and not to the button's state.
    ASSERT_TRUE(turn().hasState(TurnButton::State::END_TURN));
    received();
    auto spaces = [&] {
        keys({SPACE}, {});
        keys({}, {SPACE});
    };
    // The menu, opened with Escape as the player does.
    keys({orvek::input::Key::ESCAPE}, {});
    keys({}, {orvek::input::Key::ESCAPE});
    ASSERT_TRUE(hud().getMenuPanel()->isVisible());
    spaces();
    // Control with the space bar ends a turn even over idle units, so it is tried separately
    // behind the menu.
    keys({orvek::input::Key::LEFT_CONTROL, SPACE}, {});
    keys({}, {SPACE, orvek::input::Key::LEFT_CONTROL});
    EXPECT_EQ(commands(), std::vector<unsigned short>{});
    EXPECT_TRUE(hud().getMenuPanel()->isVisible());
    EXPECT_TRUE(turn().hasState(TurnButton::State::END_TURN));
    hud().getMenuPanel()->setVisible(false, true);
    // One frame lets the closed menu settle before the next window is opened.
    frames(1);

    struct Case {
        const char* name;
        orvek::gui::Panel* window;
    };
    const Case cases[] = {{"the events window", hud().getEventsPanel()},
                          {"the military window", hud().getMilitaryPanel()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.window->setVisible(true, true);
        // Keys go to the window in front, so it is raised first; otherwise the space bar might
        // reach something else that is open.
        c.window->bringToFront();
        frames(1);
        spaces();
        EXPECT_EQ(commands(), std::vector<unsigned short>{});
        EXPECT_FALSE(c.window->isVisible()) << "Space closes the window";
        EXPECT_TRUE(turn().hasState(TurnButton::State::END_TURN));
        frames(1);
    }
    // The turn's report, once it has faded in and takes input: Space and
    // Escape close it as its Close does.
    tarsune::client::gui::world::ReportPanel& report = *hud().getReportPanel();
    for (const int key : {SPACE, static_cast<int>(orvek::input::Key::ESCAPE)}) {
        SCOPED_TRACE(key == SPACE ? "Space on the report" : "Escape on the report");
        // The event is addressed to the human and makes the report open. It is raised anew for
        // each of the two keys, as the first key has already closed the report.
        world->getEventManager().raise(Event::FlavorCityBuilt, static_cast<int>(human->getID()), {}, nullptr);
        // Being visible is not enough, because the report takes keys only after it has faded in.
        // The case further down checks the time before that.
        ASSERT_TRUE(runUntil([&] { return report.isVisible() && report.isInteractive(); }));
        ASSERT_TRUE(hud().hasOpenWindow());
        keys({key}, {});
        keys({}, {key});
        EXPECT_FALSE(report.isVisible()) << "the report stays open";
        EXPECT_FALSE(hud().getMenuPanel()->isVisible()) << "the menu opened over the report";
        EXPECT_EQ(commands(), std::vector<unsigned short>{});
        EXPECT_TRUE(turn().hasState(TurnButton::State::END_TURN));
        // The closing report must be gone before the next event is raised, or the next round could
        // meet the old one still fading out.
        ASSERT_TRUE(runUntil([&] { return reportandtiptesting::reportGone(hud()); }));
    }
    // While the report still fades in it takes no keys, and Escape opens
    // no menu over it meanwhile.
    {
        SCOPED_TRACE("Escape on a report fading in");
        const unsigned int blend = report.getBlendDuration();
        // A long fade keeps the report from being ready after the single frame below. The old
        // duration is kept and put back, so the rest of the test runs at the usual speed.
        report.setBlendDuration(500);
        world->getEventManager().raise(Event::FlavorCityBuilt, static_cast<int>(human->getID()), {}, nullptr);
        frames(1);
        ASSERT_TRUE(report.isVisible());
        // Makes sure that the key really arrives during the fade; on a finished report the check
        // after it would prove something else.
        ASSERT_FALSE(report.isInteractive());
        keys({orvek::input::Key::ESCAPE}, {});
        keys({}, {orvek::input::Key::ESCAPE});
        EXPECT_FALSE(hud().getMenuPanel()->isVisible()) << "the menu opened over the report";
        report.setBlendDuration(blend);
        report.setVisible(false, true);
        ASSERT_TRUE(runUntil([&] { return reportandtiptesting::reportGone(hud()); }));
    }
    // Over the bare map the same keys end the turn.
    spaces();
    // The closing check gives the earlier ones their meaning: the keys do work, and it was the
    // open windows that held them back.
    EXPECT_EQ(commands(), std::vector<unsigned short>{Command::READY});
}

// A kill reads as the world wrote it: the unit type's own icon as a picture
// and the unit's name as the player wrote it, not the icon's markup.
class UnitTitleEventTest : public MapPanelsTest {
protected:
    void writeMoreContent() override {
        MapPanelsTest::writeMoreContent();
        // The type gets an icon of its own, as the test needs a title that starts with a picture.
        writeGame("Units/Rover.xml", "<unit category=\"Tank\" field=\"Land\" movement=\"3\" power=\"1\" sight=\"2\" "
                                     "upkeep=\"1\" icon=\"Units/Rover\"><orders><order name=\"Move\"/></orders></unit>");
        language->set("Units/Rover", "Rover");
    }
};

TEST_F(UnitTitleEventTest, AKillShowsTheUnitTypesIconAsAPictureAndTheNameAsWritten) {
    orvek::core::Packet place;
    place.encode(at(3, 3).getID(), 4);
    Unit& rover = addUnitWith("Rover", "None", "None", 4, 4, *human);
    // The name holds tags that a careless reading of the whole title would swallow together with
    // the icon's.
    rover.setName("Rex <b>the</b> bold");
    // The title as the world writes it into the event.
    const std::string title = rover.getType()->getIconTag(16) + " " + rover.getName();
    // Searching backwards from position 0 checks the beginning only. A title without its icon tag
    // would let the test pass without trying the picture, so it stops here.
    ASSERT_EQ(title.rfind("<icon ", 0), 0u) << title;
    struct Case {
        const char* name;
        unsigned int type;
        std::vector<std::string> texts;
    };
    // The title is the first text in all three kinds. The third has a shorter layout, with the
    // cause as a language key, two figures, the death flag and the place.
    const Case cases[] = {
        {"killed a unit", Event::UnitKilledUnit, {title, "Bug", "1", "2", "3", "0", "0", "1", "Forum"}},
        {"killed by a unit", Event::UnitKilledByUnit, {title, "Bug", "1", "2", "0", "3", "1", "0", "Forum"}},
        {"killed by something else", Event::UnitKilledByOther, {title, "Operations/Missile", "1", "0", "1", "Forum"}},
    };
    world->getParameters().setTurn(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events().clearItems();
        ASSERT_TRUE(events().add(event(c.type, c.texts, place)));
        ASSERT_EQ(events().getItemCount(), 1u);
        auto* line = dynamic_cast<EventsList::EventListItem*>(events().getItems()[0]);
        ASSERT_NE(line, nullptr);
        const orvek::video::Text& shown = line->getCenterLabel()->getCaption();
        ASSERT_EQ(shown.getLines().size(), 1u) << shown.toString();
        unsigned int icons = 0;
        std::string strings;
        for (const auto& item : shown.getLines()[0]) {
            // The line's items are sorted into pictures and letters. The letters are joined across
            // items, so the name is found even if it was split into several pieces.
            if (item->getType() == orvek::video::TextItem::ICON) {
                ++icons;
            } else {
                strings += static_cast<const orvek::video::String&>(*item).toString();
            }
        }
        EXPECT_EQ(icons, 1u) << shown.toString();
        // Exactly one picture and no icon tag among the letters mean that the type's tag was read,
        // while the tags in the name, checked next, stayed text.
        EXPECT_EQ(strings.find("<icon"), std::string::npos) << strings;
        EXPECT_NE(strings.find("Rex <b>the</b> bold"), std::string::npos) << strings;
    }
}

namespace {

// The events window heads each turn that has a line, the first turn of the
// game too, and no turn whose events give none.
TEST_F(MapPanelsTest, TheEventsWindowHeadsEveryTurnWithALineAndNoOther) {
    auto* panel = hud().getEventsPanel();
    ASSERT_NE(panel, nullptr);
    orvek::core::Packet place;
    place.encode(at(3, 3).getID(), 4);
    auto heading = [&](unsigned int turn) {
        // A heading shows the date of its turn as the language table words it, so the expected
        // text is made by the same function.
        return tarsune::world::WorldParameters::getDate(*core->getLanguageManager(), turn);
    };
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned int, std::vector<std::string>>> events;
        std::vector<std::string> lines;
    };
    // The event of turn 2 has no texts, and a grown city needs its name, so no line comes of it.
    // Its turn must then have no heading either, and turn 3 is followed directly by turn 0.
    const Case cases[] = {
        {"the first turn alone", {{0, {"Alpha"}}}, {"turn 0", "Alpha"}},
        {"a turn without a line between two",
         {{0, {"Alpha"}}, {2, {}}, {3, {"Beta"}}},
         {"turn 3", "Beta", "turn 0", "Alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop runs over a copy because remove changes the manager's own container. Entries
        // can be null, so each is checked before its ID is read.
        for (Event* old : std::vector<Event*>(world->getEventManager().getItems())) {
            if (old != nullptr) {
                world->getEventManager().remove(old->getID(), true);
            }
        }
        for (const auto& [turn, texts] : c.events) {
            // The event is made by hand because the helper of the fixture takes turn 0 for the
            // current turn, while this test needs the real turn 0.
            auto* made = new Event(Event::CityGrown, turn, -1);
            for (const std::string& t : texts) {
                made->addString(t);
            }
            made->getData() = place;
            world->getEventManager().add(made);
        }
        // The panel is still open after the first case. It is hidden first so that the next call
        // is a real showing, which fills the list again.
        panel->setVisible(false, false);
        panel->setVisible(true, true);
        std::vector<std::string> shown;
        for (orvek::gui::AbstractListItem* item : panel->getEventsList()->getItems()) {
            auto* line = dynamic_cast<orvek::gui::ListItem*>(item);
            ASSERT_NE(line, nullptr);
            const std::string caption = line->getCenterLabel()->getCaption().toString();
            // Starts as the full caption and is replaced by a short name only if it is recognised,
            // so an unexpected line appears in the failure with its own text.
            std::string found = caption;
            for (unsigned int turn : {0u, 2u, 3u}) {
                // Only items with an empty name are tried as headings and only named ones as
                // events, so a date inside an event's text could not be taken for a heading.
                if (item->getName().empty() && caption.find(heading(turn)) != std::string::npos) {
                    found = "turn " + std::to_string(turn);
                }
            }
            for (const char* name : {"Alpha", "Beta"}) {
                if (!item->getName().empty() && caption.find(name) != std::string::npos) {
                    found = name;
                }
            }
            shown.push_back(found);
        }
        EXPECT_EQ(shown, c.lines);
    }
}

// The German table of the data set, for a client whose player chose German
// after the events were recorded.
orvek::core::LanguageManager& germanTable() {
    // Reads the directory on the first call and keeps the table for the rest of the run, so
    // several tests share one object. They should only read from it, since a change would be seen
    // by those that follow.
    static orvek::core::LanguageManager* table = [] {
        auto* german = new orvek::core::LanguageManager("language");
        german->setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/German/");
        return german;
    }();
    return *table;
}

// The text of a line, as drawn, one string per laid-out line.
std::vector<std::string> shownLines(const orvek::gui::Label& label) {
    std::vector<std::string> lines;
    // The shown text is the one after wrapping, unlike the caption, which holds the text before
    // it. It is up to date only once the label has been laid out.
    for (const auto& line : label.getShownText().getLines()) {
        std::string text;
        for (const auto& item : line) {
            // Icons have no letters and are skipped, so a line with only an icon comes out as an
            // empty string.
            if (item->getType() == orvek::video::TextItem::STRING) {
                text += static_cast<const orvek::video::String&>(*item).toString();
            }
        }
        lines.push_back(text);
    }
    return lines;
}

// A unit that goes by its type's name is named in its events by that name's
// key: a player who reads German after the event was recorded in English
// reads the German name in the German sentence, in the events window and in
// the map's list alike.
TEST_F(MapPanelsTest, EventsRecordedBeforeTheLanguageChangedShowInTheLanguageReadNow) {
    world->getParameters().setTurn(3);
    Unit& rex = trooper(3, 3, *human);
    // The unit has never been renamed and goes by its type's name. That is the case whose event
    // must record the key, so it is made sure of first; the second unit gets a name of its own.
    ASSERT_EQ(rex.getName(), "Trooper");
    Unit& named = trooper(5, 3, *human);
    named.setName("Rex");
    for (Unit* unit : {&rex, &named}) {
        // The damage is done through the world and not by a handmade event, so the texts are
        // exactly those the game records. The cause is given as a language key as well.
        unit->sufferBasePowerDamage(0.2, "GUI/Feature", "", nullptr, false);
    }
    std::vector<Event*> damaged;
    // Picks out the two events just recorded, passing over empty entries and events of other
    // types.
    for (Event* e : world->getEventManager().getItems()) {
        if (e != nullptr && e->getType() == Event::UnitDamagedByOther) {
            damaged.push_back(e);
        }
    }
    ASSERT_EQ(damaged.size(), 2u);

    // The player now reads German.
    const orvek::core::LanguageManager& german = germanTable();
    for (const char* key : {"Events/UnitDamagedByOther", "Events/NearX", "Events/HintSufferedDamage", "GUI/Feature",
                            "GUI/Events"}) {
        // A key missing from the German table gives a null pointer and keeps its present text. The
        // others are set in both tables, the world's and that of the interface, as the tests take
        // texts from both.
        if (const std::string* text = german.contains(key)) {
            language->set(key, *text);
            core->getLanguageManager()->set(key, *text);
        }
    }
    language->set("Units/Trooper", "Soldat");
    // A word from the German sentence; finding it in a line shows that the sentence itself was
    // looked up again and not kept from the time of recording.
    const std::string sentence = "beschädigt";
    auto check = [&](orvek::gui::List& list, const char* where) {
        SCOPED_TRACE(where);
        std::vector<std::string> lines;
        for (orvek::gui::AbstractListItem* item : list.getItems()) {
            // The headings of the events window are items of another kind and drop out here, so
            // the same check serves both lists.
            if (auto* line = dynamic_cast<EventsList::EventListItem*>(item)) {
                lines.push_back(line->getCenterLabel()->getCaption().toString());
            }
        }
        ASSERT_EQ(lines.size(), 2u);
        bool soldier = false;
        bool rexShown = false;
        for (const std::string& line : lines) {
            EXPECT_NE(line.find(sentence), std::string::npos) << line;
            EXPECT_EQ(line.find("Trooper"), std::string::npos) << line;
            // A key that was stored but not looked up would show up in the line as "Units/" and
            // the type's name.
            EXPECT_EQ(line.find("Units/"), std::string::npos) << line;
            // The two lines may come in either order, so the names are gathered over the whole
            // list and judged after the loop.
            soldier = soldier || line.find("Soldat") != std::string::npos;
            rexShown = rexShown || line.find("Rex") != std::string::npos;
        }
        EXPECT_TRUE(soldier) << "the type's name in the language read now";
        EXPECT_TRUE(rexShown) << "a name of the player's own stays as written";
    };
    auto* panel = hud().getEventsPanel();
    ASSERT_NE(panel, nullptr);
    panel->setVisible(true, true);
    check(*panel->getEventsList(), "the events window");
    // A line gets its text when it is added. The list is therefore emptied and the same two events
    // are added again, now that the language has changed.
    events().clearItems();
    for (Event* e : damaged) {
        events().add(*e);
    }
    check(events(), "the map's list");
}

// However a German sentence wraps in the map's narrow list or in the events
// window, its closing mark stays on the line of the word it ends.
TEST_F(MapPanelsTest, AWrappedEventLineNeverLeavesItsFullStopAlone) {
    const orvek::core::LanguageManager& german = germanTable();
    for (const char* key : {"Events/UnitKilledByUnit", "Events/UnitAttackedByUnit", "Events/EnemyDetected",
                            "Events/CityRazedByUnit", "Events/UnitDamagedByOther", "Events/NearX", "GUI/Feature"}) {
        language->set(key, german.get(key));
    }
    world->getParameters().setTurn(3);
    orvek::core::Packet place;
    place.encode(at(3, 3).getID(), 4);
    // Names of every length, so that some line ends just where the mark comes.
    std::vector<std::string> names;
    // The names grow letter by letter from 2 to 39 letters, which moves the end of the sentence
    // across the width of the line in single steps.
    for (std::string name = "Ax"; name.size() < 40; name += "x") {
        names.push_back(name);
    }
    auto lone = [](const std::string& line) {
        // A line counts as left alone if it has something in it but only spaces and closing marks.
        // Empty lines are not meant.
        return !line.empty() && line.find_first_not_of(" .!?:") == std::string::npos;
    };
    // Counts the lines that wrapped at all. If nothing wrapped, the loop would find no fault
    // without having tested anything, so the count must end above 0.
    unsigned int wrapped = 0;
    auto* panel = hud().getEventsPanel();
    ASSERT_NE(panel, nullptr);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        events().clearItems();
        // The growing name is used as a unit, a city or a place, in some events twice, so the
        // break falls in different parts of the five sentences.
        const std::vector<Event*> made = {
            &event(Event::UnitKilledByUnit, {"Schwerer Kampfpanzer " + name, "Käferkönigin", "1", "2", "3", "4", "1",
                                             "0", "Erste Landung"}, place),
            &event(Event::UnitAttackedByUnit, {name, "Schwerer Kampfpanzer", "1", "2", "3", "4", "0", "0",
                                               "Neue Hoffnung " + name}, place),
            &event(Event::EnemyDetected, {"Käferkönigin", name}, place),
            &event(Event::CityRazedByUnit, {"Erste Landung " + name, "Käferkönigin"}, place),
            &event(Event::UnitDamagedByOther, {name, "GUI/Feature", "1", "2", "0", "Hafen " + name}, place),
        };
        for (Event* e : made) {
            events().add(*e);
        }
        panel->setVisible(true, true);
        // Both lists are laid out while frames pass. The shown lines are read only when neither is
        // waiting for a new layout, or they would be those from before the wrapping.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            frames(1);
            return !events().isModified() && !panel->getEventsList()->isModified();
        }));
        // The two lists are cast to their common base class, so that one loop can go over both.
        for (orvek::gui::List* list : {static_cast<orvek::gui::List*>(&events()),
                                       static_cast<orvek::gui::List*>(panel->getEventsList())}) {
            for (orvek::gui::AbstractListItem* item : list->getItems()) {
                auto* line = dynamic_cast<EventsList::EventListItem*>(item);
                if (line == nullptr) {
                    continue;
                }
                const std::vector<std::string> shown = shownLines(*line->getCenterLabel());
                wrapped += shown.size() > 1 ? 1u : 0u;
                for (const std::string& text : shown) {
                    EXPECT_FALSE(lone(text)) << line->getCenterLabel()->getCaption().toString();
                }
            }
        }
        panel->setVisible(false, true);
        for (Event* e : made) {
            // The events are taken out of the manager after each name. Otherwise the window would
            // show those of all earlier names again and grow with every round.
            world->getEventManager().remove(static_cast<unsigned int>(e->getID()), true);
        }
    }
    EXPECT_GT(wrapped, 0u) << "some lines wrap";
}

} // namespace
