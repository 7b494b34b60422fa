/*
 * Tests a table that stores entities in slots indexed by their ID. Entities arrive either with an
 * ID, which fixes their slot, or without one, in which case the table assigns the lowest free
 * slot. A file-wide list records destroyed labels in order, which lets the tests check both
 * ownership and deletion order, while a small subclass reveals the number of slots, so growth and
 * gaps can be told apart from mere absence.
 */
#include "engine/Core/EntityManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Entity.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "tests/support/LoggerState.h"

namespace {

// The largest unsigned value, meaning that no ID has been given yet; adding such an entity assigns
// one.
constexpr unsigned int NONE = static_cast<unsigned int>(-1);

// Shared by all tests in this file, so the fixture empties it before each one.
std::vector<std::string> deaths;

class Thing : public orvek::core::Entity {
public:
    explicit Thing(const std::string& label, unsigned int id = NONE) : orvek::core::Entity(id), label(label) {}
    ~Thing() { deaths.push_back(label); }
    std::string label;
};

// Exposes the slots for inspection.
class Things : public orvek::core::EntityManager<Thing> {
public:
    // Counts empty slots too, so it can exceed the number of stored entities.
    std::size_t slots() const { return entities.size(); }
};

class EntityManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        deaths.clear();
        // Silences printing of the expected warning; the text can still be read from the logger
        // afterwards.
        orvek::core::logger.setPrintWarnings(false);
    }

    testsupport::LoggerState loggerState;
};

TEST_F(EntityManagerTest, EntityWithoutIdTakesLowestFreeSlot) {
    Things table;
    Thing* a = new Thing("a");
    table.add(a);
    EXPECT_EQ(a->getID(), 0u);
    EXPECT_EQ(table.slots(), 1u);

    Thing* b = new Thing("b");
    Thing* c = new Thing("c");
    table.add(b);
    table.add(c);
    // Leaves a hole at slot 1 instead of moving c down, because an entity's ID is its position.
    table.remove(1, true);
    EXPECT_EQ(deaths, std::vector<std::string>{"b"});
    EXPECT_EQ(table.slots(), 3u);

    // Slots [a, empty, c]: the gap is filled first.
    Thing* d = new Thing("d");
    table.add(d);
    EXPECT_EQ(d->getID(), 1u);
    EXPECT_EQ(table.slots(), 3u);
    // Slots [a, d, c]: the table grows by one.
    Thing* e = new Thing("e");
    table.add(e);
    EXPECT_EQ(e->getID(), 3u);
    EXPECT_EQ(table.slots(), 4u);
    EXPECT_EQ(&table.get(3), e);
}

TEST_F(EntityManagerTest, EntityWithIdGrowsTableToItsSlot) {
    Things table;
    Thing* five = new Thing("five", 5);
    table.add(five);
    // ID 5 needs slots 0 to 5, hence six, with the first five empty.
    EXPECT_EQ(table.slots(), 6u);
    EXPECT_EQ(five->getID(), 5u);
    for (unsigned int id = 0; id < 5; ++id) {
        EXPECT_EQ(table.contains(id), nullptr) << id;
    }
    Thing* first = new Thing("first");
    table.add(first);
    // The free slot at the front is used, although the highest occupied one is 5.
    EXPECT_EQ(first->getID(), 0u);
    EXPECT_EQ(table.slots(), 6u);
}

TEST_F(EntityManagerTest, TakenIdIsRefusedWithWarning) {
    Things table;
    Thing* stored = new Thing("stored", 5);
    table.add(stored);
    // A local object, because a refused entity stays with the caller. Had the table taken it, the
    // table's destructor would try to delete something that is not on the heap.
    Thing refused("refused", 5);
    table.add(&refused);

    const std::string line = orvek::core::logger.getLastMessage();
    const std::string tail = ": Warning: Entity with ID 5 already exists. Doing nothing.";
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    // The location and full signature are part of the text, so a changed declaration of add shows
    // up here.
    EXPECT_NE(line.find("EntityManager.h("), std::string::npos) << line;
    EXPECT_NE(line.find("void orvek::core::EntityManager<T>::add(T*) [with T = "), std::string::npos) << line;

    EXPECT_EQ(table.contains(5), stored);
    EXPECT_EQ(stored->label, "stored");
    // Refusal leaves the newcomer's ID as it was; it is not moved to another slot.
    EXPECT_EQ(refused.getID(), 5u);
    EXPECT_EQ(table.slots(), 6u);
    EXPECT_TRUE(deaths.empty());
}

TEST_F(EntityManagerTest, MissingEntityThrowsAndContainsGivesNull) {
    Things table;
    table.add(new Thing("a", 0));
    table.add(new Thing("c", 2));
    // Slots 0 to 2 exist, so these are a gap inside the table, the first index past its end, one
    // far beyond, and the marker for no ID.
    for (unsigned int id : {1u, 3u, 100u, NONE}) {
        EXPECT_EQ(table.contains(id), nullptr) << id;
        try {
            table.get(id);
            ADD_FAILURE() << "no exception for " << id;
        } catch (const orvek::core::Exception& exception) {
            const std::string text = exception.what();
            const std::string tail = ": Error: Entity with ID " + std::to_string(id) + " does not exist.";
            ASSERT_GE(text.size(), tail.size());
            EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
            EXPECT_EQ(text.rfind("EntityManager.h:", 0), 0u) << text;
            EXPECT_NE(text.find("T& orvek::core::EntityManager<T>::get(unsigned int) const [with T = "),
                      std::string::npos)
                << text;
        }
    }
    // Failed lookups must not enlarge the table.
    EXPECT_EQ(table.slots(), 3u);
}

TEST_F(EntityManagerTest, RemoveKeepsSlotCountAndDeletesOnlyWhenAsked) {
    Things table;
    Thing* kept = new Thing("kept");
    table.add(kept);
    table.add(new Thing("gone"));
    table.remove(0, false);
    table.remove(1, true);
    table.remove(7, true);  // Absent: nothing happens.
    EXPECT_EQ(deaths, std::vector<std::string>{"gone"});
    EXPECT_EQ(table.slots(), 2u);
    EXPECT_EQ(kept->label, "kept");
    // The caller owns the entity removed without deletion; it may come back.
    table.add(kept);
    EXPECT_EQ(table.contains(0), kept);
}

TEST_F(EntityManagerTest, DeleteAllAndDestructionInAscendingIdOrder) {
    // Created outside the block so they can be shown to survive both deleteAll(false) and the
    // table's end.
    std::vector<Thing*> alive = {new Thing("x"), new Thing("y")};
    {
        Things table;
        for (Thing* t : alive) {
            table.add(t);
        }
        table.deleteAll(false);
        // Unlike remove, this drops the slots themselves, even when the entities are kept.
        EXPECT_EQ(table.slots(), 0u);
        EXPECT_TRUE(deaths.empty());

        table.add(new Thing("two", 2));
        table.add(new Thing("zero"));
        table.add(new Thing("four", 4));
        table.deleteAll(true);
        // They were added as two, zero, four, so the order follows the IDs and not the insertion.
        // "zero" had no ID and took slot 0.
        EXPECT_EQ(deaths, (std::vector<std::string>{"zero", "two", "four"}));
        EXPECT_EQ(table.slots(), 0u);
        Thing* next = new Thing("next");
        table.add(next);
        // Numbering starts at 0 again after everything was deleted.
        EXPECT_EQ(next->getID(), 0u);

        deaths.clear();
        table.add(new Thing("three", 3));
        table.add(new Thing("one", 1));
    }
    // The destructor follows the same rule: next has ID 0, then come 1 and 3, though 3 was added
    // before 1.
    EXPECT_EQ(deaths, (std::vector<std::string>{"next", "one", "three"}));
    // Deleted after the check above, since these deletions add labels to the list as well.
    for (Thing* t : alive) {
        delete t;
    }
}

TEST_F(EntityManagerTest, ResizeGivesEmptySlotsFilledFromZero) {
    Things table;
    // Reserves usable empty slots: entities without an ID must fill them from 0 rather than being
    // appended at 16.
    table.resize(16);
    EXPECT_EQ(table.slots(), 16u);
    for (unsigned int expected = 0; expected < 3; ++expected) {
        Thing* t = new Thing("p");
        table.add(t);
        EXPECT_EQ(t->getID(), expected);
    }
    EXPECT_EQ(table.slots(), 16u);
    // 15 is the highest of the 16 slots, so adding it must not make the table grow.
    Thing* last = new Thing("last", 15);
    table.add(last);
    EXPECT_EQ(table.contains(15), last);
    EXPECT_EQ(table.slots(), 16u);
}

} // namespace
