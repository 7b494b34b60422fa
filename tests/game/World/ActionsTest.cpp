/*
 * Checks the action list in three stages: building actions from XML, reading their parameters, and
 * combining the answers of several actions into one. The first tests load text and inspect the
 * concrete type and getters of each entry. The later ones fill lists by hand with logging probes
 * and compare the log with the expected calls, which shows not just the result but also which
 * actions were asked and in what order. The probes of a test share one log, so it is cleared
 * before each question whose calls are compared.
 */
#include "game/World/Actions.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/Actions/Action.h"
#include "game/World/Actions/AddFeature.h"
#include "game/World/Actions/Attack.h"
#include "game/World/Actions/Automatize.h"
#include "game/World/Actions/BuildCity.h"
#include "game/World/Actions/ChangeStandings.h"
#include "game/World/Actions/CheckForCity.h"
#include "game/World/Actions/CheckForMovement.h"
#include "game/World/Actions/CheckForUnits.h"
#include "game/World/Actions/Damage.h"
#include "game/World/Actions/DestroyFeatureWithType.h"
#include "game/World/Actions/Disband.h"
#include "game/World/Actions/Drop.h"
#include "game/World/Actions/Guard.h"
#include "game/World/Actions/HasAttribute.h"
#include "game/World/Actions/Heal.h"
#include "game/World/Actions/HealUnits.h"
#include "game/World/Actions/HoldPosition.h"
#include "game/World/Actions/ImproveEcoregion.h"
#include "game/World/Actions/Kill.h"
#include "game/World/Actions/KillAllUnits.h"
#include "game/World/Actions/Move.h"
#include "game/World/Actions/PromoteUnits.h"
#include "game/World/Actions/RemoveFeature.h"
#include "game/World/Actions/RemoveFeatureWithType.h"
#include "game/World/Actions/RevealTerritories.h"
#include "game/World/Actions/Skip.h"
#include "game/World/Actions/SpawnStarterOperations.h"
#include "game/World/Actions/SpawnStarterUnits.h"
#include "game/World/Actions/SpawnUnits.h"
#include "game/World/Actions/WorsenEcoregion.h"
#include "game/World/Feature.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "tests/game/World/MapTesting.h"

namespace {

using tarsune::testing::parseElement;
using tarsune::world::Actions;

// Throws whatever the parsing or the list's own load throws, which the error test relies on.
void load(Actions& actions, const std::string& children) {
    actions.load(parseElement("<actions>" + children + "</actions>"));
}

// The table pairs each tag with the exact class it must build. Tag and class names do not always
// match: "holdPositionUntilHealed" builds Heal, while "healUnits" builds HealUnits. A new tag
// needs a row here to be covered by both halves of the test.
TEST(ActionsTest, EveryTagBuildsItsAction) {
    const struct {
        const char* element;
        const std::type_info& type;
    } cases[] = {
        {"<addFeature feature=\"Forest\"/>", typeid(Actions::AddFeature)},
        {"<attack/>", typeid(Actions::Attack)},
        {"<automatize/>", typeid(Actions::Automatize)},
        {"<buildCity/>", typeid(Actions::BuildCity)},
        {"<changeStandings delta=\"-0.1\"/>", typeid(Actions::ChangeStandings)},
        {"<checkForCity/>", typeid(Actions::CheckForCity)},
        {"<checkForMovement/>", typeid(Actions::CheckForMovement)},
        {"<checkForUnits/>", typeid(Actions::CheckForUnits)},
        {"<damage/>", typeid(Actions::Damage)},
        {"<destroyFeatureWithType featureType=\"Road\"/>", typeid(Actions::DestroyFeatureWithType)},
        {"<disband/>", typeid(Actions::Disband)},
        {"<drop/>", typeid(Actions::Drop)},
        {"<guard/>", typeid(Actions::Guard)},
        {"<hasAttribute attribute=\"Orbital\"/>", typeid(Actions::HasAttribute)},
        {"<healUnits/>", typeid(Actions::HealUnits)},
        {"<holdPosition/>", typeid(Actions::HoldPosition)},
        {"<holdPositionUntilHealed/>", typeid(Actions::Heal)},
        {"<improveEcoregion/>", typeid(Actions::ImproveEcoregion)},
        {"<kill/>", typeid(Actions::Kill)},
        {"<killAllUnits/>", typeid(Actions::KillAllUnits)},
        {"<move/>", typeid(Actions::Move)},
        {"<promoteUnits/>", typeid(Actions::PromoteUnits)},
        {"<removeFeature feature=\"Forest\"/>", typeid(Actions::RemoveFeature)},
        {"<removeFeatureWithType featureType=\"Vegetation\"/>", typeid(Actions::RemoveFeatureWithType)},
        {"<revealTerritories/>", typeid(Actions::RevealTerritories)},
        {"<skip/>", typeid(Actions::Skip)},
        {"<spawnStarterOperations/>", typeid(Actions::SpawnStarterOperations)},
        {"<spawnStarterUnits/>", typeid(Actions::SpawnStarterUnits)},
        {"<spawnUnits type=\"T\" weapon=\"W\" device=\"D\" armor=\"A\"/>", typeid(Actions::SpawnUnits)},
        {"<worsenEcoregion/>", typeid(Actions::WorsenEcoregion)},
    };
    std::string all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        Actions actions;
        load(actions, c.element);
        // A fatal assertion, because the next line reads entry 0 and must not run on an empty
        // list.
        ASSERT_EQ(actions.getSize(), 1u);
        const Actions::Action& action = actions.getAction(0);
        // Applied to a reference to a polymorphic class, typeid gives the dynamic type, and
        // equality demands exactly that class; a class derived from it would not pass.
        EXPECT_TRUE(typeid(action) == c.type);
        // Collects the elements in table order, so that index i of the combined list below belongs
        // to row i.
        all += c.element;
    }
    // All of them in one list keep document order; a second load replaces
    // the list instead of appending to it.
    Actions actions;
    load(actions, all);
    load(actions, all);
    // With 30 rows, a load that appended would leave 60 actions here.
    ASSERT_EQ(actions.getSize(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Actions::Action& action = actions.getAction(i);
        EXPECT_TRUE(typeid(action) == cases[i].type) << i;
    }
}

// The checks address actions by their position in this text, so inserting an element in the middle
// shifts every later index. Absent and unusable attributes are covered next to valid ones to pin
// down each default.
TEST(ActionsTest, ParametersAndTheirDefaults) {
    Actions actions;
    load(actions,
         "<addFeature feature=\"Forest\"/>"
         "<addFeature feature=\"Crater\" radius=\"2\" duration=\"5\"/>"
         "<addFeature feature=\"Crater\" radius=\"-1\" duration=\"x\"/>"
         "<checkForCity/><checkForCity allied=\"false\"/><checkForCity allied=\"maybe\"/>"
         "<disband/><disband gainCredits=\"0\"/>"
         "<revealTerritories/><revealTerritories radius=\"3\"/>"
         "<removeFeature feature=\"Fungus\" radius=\"1\" landscapingPriority=\"-2.5\"/>"
         "<spawnUnits type=\"Rover\" weapon=\"Gun\" device=\"None\" armor=\"Plate\"/>"
         "<spawnUnits type=\"Rover\" weapon=\"Gun\" device=\"None\" armor=\"Plate\" count=\"3\"/>"
         "<automatize/><automatize restrictToClosestCity=\"true\"/>"
         "<changeStandings delta=\" -0.25 \"/><hasAttribute attribute=\"Orbital\"/><damage radius=\"1\"/>"
         "<destroyFeatureWithType featureType=\"Road\"/><removeFeatureWithType featureType=\"Vegetation\" radius=\"2\"/>");
    // The casts below are to references, so an entry of the wrong class throws std::bad_cast and
    // fails the test instead of yielding a null pointer.
    auto at = [&actions](std::size_t index) -> const Actions::Action& { return actions.getAction(index); };
    const auto& plain = dynamic_cast<const Actions::AddFeature&>(at(0));
    EXPECT_EQ(plain.getFeature(), "Forest");
    EXPECT_EQ(plain.getRadius(), 0u);
    EXPECT_EQ(plain.getDuration(), 0u);
    const auto& timed = dynamic_cast<const Actions::AddFeature&>(at(1));
    EXPECT_EQ(timed.getRadius(), 2u);
    EXPECT_EQ(timed.getDuration(), 5u);
    // Texts that do not convert count as absent.
    const auto& bad = dynamic_cast<const Actions::AddFeature&>(at(2));
    // A radius of "-1" must not wrap round to a huge unsigned number; it falls back to 0, just as
    // the text "x" does for the duration.
    EXPECT_EQ(bad.getRadius(), 0u);
    EXPECT_EQ(bad.getDuration(), 0u);
    EXPECT_TRUE(dynamic_cast<const Actions::CheckForCity&>(at(3)).isAllied());
    EXPECT_FALSE(dynamic_cast<const Actions::CheckForCity&>(at(4)).isAllied());
    // "maybe" is no boolean, so the default true applies, as it does for the element without the
    // attribute.
    EXPECT_TRUE(dynamic_cast<const Actions::CheckForCity&>(at(5)).isAllied());
    EXPECT_TRUE(dynamic_cast<const Actions::Disband&>(at(6)).hasGainCredits());
    // "0" does convert, to false, and so overrides the default true.
    EXPECT_FALSE(dynamic_cast<const Actions::Disband&>(at(7)).hasGainCredits());
    // The default radius here is 1, unlike the 0 of AddFeature.
    EXPECT_EQ(dynamic_cast<const Actions::RevealTerritories&>(at(8)).getRadius(), 1u);
    EXPECT_EQ(dynamic_cast<const Actions::RevealTerritories&>(at(9)).getRadius(), 3u);
    const auto& remove = dynamic_cast<const Actions::RemoveFeature&>(at(10));
    EXPECT_EQ(remove.getFeature(), "Fungus");
    EXPECT_EQ(remove.getRadius(), 1u);
    EXPECT_EQ(remove.getLandscapingPriority(), -2.5);
    const auto& spawn = dynamic_cast<const Actions::SpawnUnits&>(at(11));
    EXPECT_EQ(spawn.getType(), "Rover");
    EXPECT_EQ(spawn.getWeapon(), "Gun");
    EXPECT_EQ(spawn.getDevice(), "None");
    EXPECT_EQ(spawn.getArmor(), "Plate");
    // Without a count one unit is spawned.
    EXPECT_EQ(spawn.getCount(), 1u);
    EXPECT_EQ(dynamic_cast<const Actions::SpawnUnits&>(at(12)).getCount(), 3u);
    EXPECT_FALSE(dynamic_cast<const Actions::Automatize&>(at(13)).hasRestrictToClosestCity());
    EXPECT_TRUE(dynamic_cast<const Actions::Automatize&>(at(14)).hasRestrictToClosestCity());
    // The blanks around the number are tolerated. Exact comparison is fine, since -0.25 has an
    // exact binary form.
    EXPECT_EQ(dynamic_cast<const Actions::ChangeStandings&>(at(15)).getDelta(), -0.25);
    EXPECT_EQ(dynamic_cast<const Actions::HasAttribute&>(at(16)).getAttribute(), "Orbital");
    EXPECT_EQ(dynamic_cast<const Actions::Damage&>(at(17)).getRadius(), 1u);
    // The text of the attribute is turned into an enumerator while loading, so an unknown name
    // fails then and not when the action runs.
    EXPECT_EQ(dynamic_cast<const Actions::DestroyFeatureWithType&>(at(18)).getFeatureType(),
              tarsune::world::Feature::ROAD);
    const auto& removeType = dynamic_cast<const Actions::RemoveFeatureWithType&>(at(19));
    EXPECT_EQ(removeType.getFeatureType(), tarsune::world::Feature::VEGETATION);
    EXPECT_EQ(removeType.getRadius(), 2u);
}

// Two kinds of failure are told apart: a required attribute that is missing surfaces as a property
// tree error, while an unknown tag or a value that cannot be used raises the engine's exception
// with a message. Thus a missing delta and the delta "much" end differently. Tags are
// case-sensitive, so "Move" is unknown although "move" exists.
TEST(ActionsTest, LoadErrors) {
    const struct {
        const char* children;
        const char* message; // empty: the property tree's own error
    } cases[] = {
        {"<move/><fly/>", "Unknown action \"fly\"."},
        {"<Move/>", "Unknown action \"Move\"."},
        {"<addFeature/>", ""},
        {"<removeFeature radius=\"1\"/>", ""},
        {"<hasAttribute/>", ""},
        {"<changeStandings/>", ""},
        {"<changeStandings delta=\"much\"/>", "Invalid delta: \"much\"."},
        {"<destroyFeatureWithType/>", ""},
        {"<removeFeatureWithType featureType=\"Lava\"/>", "Invalid feature type: \"Lava\"."},
        {"<spawnUnits type=\"T\" weapon=\"W\" device=\"D\"/>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        Actions actions;
        // An empty expected message selects the property tree case; its text is not compared.
        if (*c.message == '\0') {
            EXPECT_THROW(load(actions, c.children), boost::property_tree::ptree_error);
            continue;
        }
        try {
            load(actions, c.children);
            // Reached only if load returned normally, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const orvek::core::Exception& error) {
            const std::string text = error.what();
            // Searched for as a part, because the exception text holds more than the bare message.
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
    // Attributes of the list element itself are read as one more action.
    Actions actions;
    // The property tree keeps attributes in a child node named "<xmlattr>". The list takes its
    // children for actions, so that node is looked up as a tag and rejected, even though the
    // "move" beside it is valid.
    try {
        actions.load(parseElement("<actions order=\"1\"><move/></actions>"));
        ADD_FAILURE() << "loaded";
    } catch (const orvek::core::Exception& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("Actions::load"), std::string::npos) << text;
        // The name of the throwing function is part of the text as well, and the message follows
        // it after ": Error: ".
        EXPECT_NE(text.find(": Error: Unknown action \"<xmlattr>\"."), std::string::npos) << text;
    }
}

// An action that answers as told and writes what it was asked into a log.
class Probe : public Actions::Action {
public:
    // The log is kept by reference, so the vector must outlive the probe. Availability has its own
    // flag, which lets a probe be willing to execute and yet not be on offer.
    Probe(std::vector<std::string>& log, std::string name, bool answer, bool available = true,
          double priority = 0.0)
        : log(log), name(std::move(name)), answer(answer), available(available), priority(priority) {}

    // Executing, validity and the ability to execute all return the same answer; only the logged
    // question tells them apart.
    bool canExecute(tarsune::world::Operation&) const override { return note("canExecute", answer); }
    bool canExecute(tarsune::world::Player&) const override { return note("canExecute", answer); }
    bool canExecute(tarsune::world::Unit&) const override { return note("canExecute", answer); }
    bool execute(tarsune::world::Operation&) const override { return note("execute", answer); }
    bool execute(tarsune::world::Player&) const override { return note("execute", answer); }
    bool execute(tarsune::world::Unit&) const override { return note("execute", answer); }
    // Logs under its own suffix and returns the fixed number, whatever player and territory are
    // passed.
    double getLandscapingPriority(const tarsune::world::Player&, const tarsune::world::Territory&) const override {
        log.push_back(name + ".priority");
        return priority;
    }
    bool isAvailable(const tarsune::world::Operation&) const override { return note("isAvailable", available); }
    bool isAvailable(const tarsune::world::Player&) const override { return note("isAvailable", available); }
    bool isAvailable(const tarsune::world::Unit&) const override { return note("isAvailable", available); }
    bool isValid(tarsune::world::Operation&) const override { return note("isValid", answer); }
    bool isValid(tarsune::world::Player&) const override { return note("isValid", answer); }
    bool isValid(tarsune::world::Unit&) const override { return note("isValid", answer); }

private:
    // Can be const although it appends, because the log is a reference and the vector itself lies
    // outside the probe.
    bool note(const std::string& question, bool result) const {
        log.push_back(name + "." + question);
        return result;
    }

    std::vector<std::string>& log;
    std::string name;
    bool answer;
    bool available;
    double priority;
};

// Lists asked about a unit, an operation and a player of a small map.
class ActionsSubjectTest : public tarsune::testing::MapTest {
protected:
    // The order matters: the tile lookup needs the generated territories, and the unit needs its
    // owner. Player and unit are handed to their managers, while the operation is registered
    // nowhere and stays with the fixture.
    void SetUp() override {
        MapTest::SetUp();
        loadWorlds("8 6");
        world->getGenerator().generateTerritories();
        owner = new tarsune::world::Player(*world, "Ada", "");
        world->getPlayerManager().add(owner);
        unit = new tarsune::world::Unit(*world);
        unit->setPlayer(owner);
        unit->setTerritory(&tile(*world, 1, 1));
        world->getUnitManager().add(unit);
        operation = std::make_unique<tarsune::world::Operation>(*world);
    }

    void TearDown() override {
        // The operation was built on the world, so it is released before the base class takes the
        // fixture down.
        operation.reset();
        MapTest::TearDown();
    }

    // Shared by the probes of a test; their entries read "name.question", for example "a.execute".
    std::vector<std::string> calls;
    tarsune::world::Player* owner = nullptr;
    tarsune::world::Unit* unit = nullptr;
    std::unique_ptr<tarsune::world::Operation> operation;
};

TEST_F(ActionsSubjectTest, AnswersStopAtTheFirstFalse) {
    using Calls = std::vector<std::string>;
    using Question = std::function<bool(const Actions&)>;
    // Three questions for three kinds of subject make nine rows. Each goes through its own
    // overload, so a list could stop early for a unit and still fail to do so for a player.
    const struct {
        const char* question;
        Question ask;
    } questions[] = {
        {"execute", [this](const Actions& a) { return a.execute(*unit); }},
        {"execute", [this](const Actions& a) { return a.execute(*owner); }},
        {"execute", [this](const Actions& a) { return a.execute(*operation); }},
        {"isValid", [this](const Actions& a) { return a.isValid(*unit); }},
        {"isValid", [this](const Actions& a) { return a.isValid(*owner); }},
        {"isValid", [this](const Actions& a) { return a.isValid(*operation); }},
        {"canExecute", [this](const Actions& a) { return a.canExecute(*unit); }},
        {"canExecute", [this](const Actions& a) { return a.canExecute(*owner); }},
        {"canExecute", [this](const Actions& a) { return a.canExecute(*operation); }},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(q.question);
        const std::string name = q.question;
        // The second fails: the first was asked (its effect stays done), the
        // third never is.
        Actions failing;
        // The list gets the raw pointer; the test does not delete its probes.
        failing.add(new Probe(calls, "a", true));
        failing.add(new Probe(calls, "b", false));
        failing.add(new Probe(calls, "c", true));
        calls.clear();
        EXPECT_FALSE(q.ask(failing));
        // An entry "c" here would mean that the list went on after the refusal of "b".
        EXPECT_EQ(calls, (Calls{"a." + name, "b." + name}));

        Actions passing;
        passing.add(new Probe(calls, "a", true));
        passing.add(new Probe(calls, "b", true));
        calls.clear();
        EXPECT_TRUE(q.ask(passing));
        EXPECT_EQ(calls, (Calls{"a." + name, "b." + name}));

        // An empty list agrees at once.
        EXPECT_TRUE(q.ask(Actions()));
    }
    // Availability is an all-of test too, for every subject.
    Actions offered;
    // All three would agree to execute, so only the availability flag of "b" can cause the
    // refusal.
    offered.add(new Probe(calls, "a", true, true));
    offered.add(new Probe(calls, "b", true, false));
    offered.add(new Probe(calls, "c", true, true));
    calls.clear();
    EXPECT_FALSE(offered.isAvailable(static_cast<const tarsune::world::Unit&>(*unit)));
    EXPECT_FALSE(offered.isAvailable(static_cast<const tarsune::world::Player&>(*owner)));
    EXPECT_FALSE(offered.isAvailable(static_cast<const tarsune::world::Operation&>(*operation)));
    // Three subjects were asked without clearing the log, so the pair "a", "b" appears three
    // times, and "c" not once.
    EXPECT_EQ(calls, (Calls{"a.isAvailable", "b.isAvailable", "a.isAvailable", "b.isAvailable", "a.isAvailable",
                            "b.isAvailable"}));
    EXPECT_TRUE(Actions().isAvailable(static_cast<const tarsune::world::Player&>(*owner)));
}

// The priorities of the actions are summed, as in -2.0 - 1.5 + 0.5 = -3.0, and an empty list gives
// 0. The last two rows put the unavailable action before and after the -5.0, so a sum already
// begun must be dropped too.
TEST_F(ActionsSubjectTest, LandscapingPriority) {
    const tarsune::world::Territory& territory = tile(*world, 2, 2);
    const struct {
        std::vector<std::pair<bool, double>> actions; // available, priority
        double priority;
    } cases[] = {
        {{}, 0.0},
        {{{true, -5.0}}, -5.0},
        {{{true, -2.0}, {true, -1.5}, {true, 0.5}}, -3.0},
        // An action the player is not offered zeroes the whole sum, wherever
        // it stands.
        {{{false, 0.0}, {true, -5.0}}, 0.0},
        {{{true, -5.0}, {false, 0.0}}, 0.0},
    };
    for (const auto& c : cases) {
        Actions actions;
        for (const auto& [available, priority] : c.actions) {
            actions.add(new Probe(calls, "p", true, available, priority));
        }
        // These sums are exact in binary, so plain equality suffices.
        EXPECT_EQ(actions.getLandscapingPriority(*owner, territory), c.priority) << c.actions.size();
    }
}

// The probe always says yes, so each refusal here comes from the list's own checks on the unit.
// Those checks stand before the actions.
TEST_F(ActionsSubjectTest, UnitsThatCannotExecuteNow) {
    Actions actions;
    actions.add(new Probe(calls, "a", true));
    EXPECT_TRUE(actions.canExecute(*unit));
    // In the middle of a move step, or in any other state that holds up the
    // turn, whatever the actions say.
    for (unsigned int state : {tarsune::world::Unit::MOVE, tarsune::world::Unit::APPEAR,
                               tarsune::world::Unit::DIE}) {
        unit->setState(state, true, false, false);
        calls.clear();
        EXPECT_FALSE(actions.canExecute(*unit)) << state;
        // An empty log proves that the refusal came before any action was asked.
        EXPECT_TRUE(calls.empty());
    }
    // Back to idle, so that the next refusal can only be due to the controller.
    unit->setState(tarsune::world::Unit::IDLE, true, false, false);
    // Another player is the local controller: only its own units execute.
    auto* other = new tarsune::world::Player(*world, "Bea", "");
    world->getPlayerManager().add(other);
    // The comparison is between the unit's owner and the world's controller ID: with Bea's ID the
    // unit of Ada is refused, with Ada's ID it is accepted again.
    world->setControllerID(static_cast<int>(other->getID()));
    EXPECT_FALSE(actions.canExecute(*unit));
    world->setControllerID(static_cast<int>(owner->getID()));
    EXPECT_TRUE(actions.canExecute(*unit));
}

} // namespace
