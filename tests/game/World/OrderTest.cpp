/*
 * Checks orders on their own and on a map. The first tests build an Order straight from a parsed
 * element, without files or a world, and look at its values, its actions and its errors. The range
 * test needs a real unit, so it takes the map of OrderMapTest, gives a ranger an order and a
 * target at a chosen distance, and asks the order whether the unit can carry it out from where it
 * stands.
 */
#include "game/World/Order.h"

#include <memory>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "engine/Core/Exception.h"
#include "game/World/Actions/AddFeature.h"
#include "game/World/Actions/CheckForMovement.h"
#include "tests/game/World/OrderTesting.h"

namespace {

using tarsune::testing::parseElement;
using tarsune::world::Order;
using tarsune::world::Unit;

// Constructing the order already reads the element. The catch takes std::exception because the
// errors come in more than one type, among them those of Boost's property tree.
std::string thrownText(const std::string& element) {
    try {
        Order order(parseElement(element));
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST(OrderTest, ReadsItsElement) {
    // Move and Attack need a target and a path, Drop a target only. The Guard row shows that a
    // targetRequirement attribute does not change this, that the name of the element itself is not
    // checked, and that a duration of -2 becomes 0.
    const struct {
        const char* element;
        const char* name;
        unsigned int duration;
        unsigned int durationState;
        bool additional;
        bool hidden;
        bool target;
        bool path;
    } cases[] = {
        {"<order name=\"BuildRoad\" duration=\"3\"/>", "BuildRoad", 3, 0, false, false, false, false},
        {"<order name=\"Move\"/>", "Move", 0, 0, false, false, true, true},
        {"<order name=\"Attack\" additional=\"true\"/>", "Attack", 0, 0, true, false, true, true},
        {"<order name=\"Drop\" hidden=\"1\"/>", "Drop", 0, 0, false, true, true, false},
        // The flags come from the name alone; texts that do not convert count
        // as absent.
        {"<foo name=\"Guard\" duration=\"-2\" hidden=\"yes\" targetRequirement=\"true\"/>", "Guard", 0, 0, false,
         false, false, false},
        {"<order name=\"BuildFarm\" duration=\"4\" durationState=\"Work\"/>", "BuildFarm", 4, Unit::WORK, false,
         false, false, false},
        {"<order name=\"Skip\" durationState=\"\"/>", "Skip", 0, 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const Order order(parseElement(c.element));
        EXPECT_EQ(order.getName(), c.name);
        EXPECT_EQ(order.getDuration(), c.duration);
        EXPECT_EQ(order.getDurationState(), c.durationState);
        EXPECT_EQ(order.isAdditional(), c.additional);
        EXPECT_EQ(order.isHidden(), c.hidden);
        EXPECT_EQ(order.hasTargetRequirement(), c.target);
        EXPECT_EQ(order.hasPathRequirement(), c.path);
        EXPECT_TRUE(order.getActions().isEmpty());
    }
    const Order road(parseElement("<order name=\"BuildRoad\"/>"));
    EXPECT_EQ(road.getIcon(), "Orders/BuildRoad");
}

TEST(OrderTest, ActionsAndRequirements) {
    // Of several action lists the last one counts.
    const Order order(parseElement("<order name=\"BuildRoad\"><actions><move/><move/></actions>"
                                   "<requirements/><actions><checkForMovement/><addFeature feature=\"Road\"/>"
                                   "</actions></order>"));
    // Both lists hold two actions, so the count proves only that they were not joined, which would
    // give 4. The types checked below show which list was kept.
    ASSERT_EQ(order.getActions().getSize(), 2u);
    EXPECT_NE(dynamic_cast<const tarsune::world::Actions::CheckForMovement*>(&order.getActions().getAction(0)),
              nullptr);
    const auto* add = dynamic_cast<const tarsune::world::Actions::AddFeature*>(&order.getActions().getAction(1));
    // Stops here if the action has another type, since the cast then gives null and the next line
    // reads through it.
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->getFeature(), "Road");
}

TEST(OrderTest, LoadErrors) {
    const struct {
        const char* element;
        const char* text;
    } cases[] = {
        {"<order name=\"Move\"><path/></order>", "Order::load"},
        {"<order name=\"Move\"><path/></order>", ": Error: Invalid tag: \"path\"."},
        {"<order name=\"Move\"><actions/><hint>x</hint></order>", "Invalid tag: \"hint\"."},
        {"<order name=\"Move\" durationState=\"Dance\"/>", "Unknown state \"Dance\"."},
        {"<order name=\"Move\"><actions><fly/></actions></order>", "Unknown action \"fly\"."},
        {"<order duration=\"1\"/>", "name"},
    };
    // The first two rows use the same element to check two parts of one message: where it was
    // thrown and what was wrong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string text = thrownText(c.element);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
    // A missing name reaches the caller as Boost's own error type.
    EXPECT_THROW(Order(parseElement("<order duration=\"1\"/>")), boost::property_tree::ptree_error);
}

class OrderRangeTest : public tarsune::testing::OrderMapTest {
protected:
    // A tile at the tile distance from (1, 1), on the row or a row below.
    tarsune::world::Territory& at(unsigned int distance) {
        const tarsune::world::Territory& from = tile(*world, 1, 1);
        // Stays within the 8 by 6 tiles of the map. The first match wins, so distance 0 gives (1,
        // 1) itself.
        for (int y = 1; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                tarsune::world::Territory& candidate = tile(*world, x, y);
                if (world->getTileDistance(from, candidate) == distance) {
                    return candidate;
                }
            }
        }
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded and
        // a valid tile returned, so the caller can go on.
        ADD_FAILURE() << "no tile at distance " << distance;
        return tile(*world, 1, 1);
    }
};

TEST_F(OrderRangeTest, ExecutionRange) {
    // Attack follows the range of the weapon, and Drop still works 3 tiles away. Move and
    // BuildRoad count as in range only on the target tile itself.
    const struct {
        const char* order;
        unsigned int distance;
        bool inRange;
    } cases[] = {
        // The gun reaches 1 to 2 tiles, both bounds included.
        {"Attack", 0, false},
        {"Attack", 1, true},
        {"Attack", 2, true},
        {"Attack", 3, false},
        {"Drop", 0, true},
        {"Drop", 3, true},
        {"Move", 0, true},
        {"Move", 1, false},
        {"BuildRoad", 0, true},
        {"BuildRoad", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " at " + std::to_string(c.distance));
        Unit& unit = ranger(1, 1, c.order, at(c.distance));
        // The order is looked up by its name, and the next line reads through the pointer.
        ASSERT_NE(unit.getOrder(), nullptr);
        EXPECT_EQ(unit.getOrder()->isInExecutionRange(unit), c.inRange);
    }
}

} // namespace
