/*
 * Exercises a news schedule that counts down by one per process() call and, on the call that finds
 * the count at one, takes a number from a dealt deck and starts a new delay. The tests reseed the
 * shared random generator before building a PlanetaryNews on the fixture's world, because the
 * first delay is already set when construction ends. The deck starts empty and is dealt on the
 * first due call, so an empty deck means both "not yet dealt" and "used up".
 */
#include "game/World/PlanetaryNews.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Rand.h"
#include "game/World/EventManager.h"
#include "tests/game/World/WorldTesting.h"

namespace {

using tarsune::world::PlanetaryNews;

class PlanetaryNewsTest : public tarsune::testing::WorldFolderTest {
protected:
    // Replaces the generator the whole process shares, so the draws that follow depend on
    // everything run since this call. Call it before constructing the PlanetaryNews under test.
    static void seed(unsigned int value) { orvek::core::rng = std::make_unique<orvek::core::Rand>(value); }

    // Processes until the next item is taken; the number of calls.
    static unsigned int untilDue(PlanetaryNews& news) {
        // An empty deck is dealt and drawn from within the same due call, so its size goes from 0
        // to 4, while a deck of 3 goes to 2.
        const std::size_t before = news.getNews().size();
        unsigned int calls = 0;
        // The bound ends the loop with a failure should the count stop falling; a delay of
        // TURNS_MAX needs just TURNS_MAX calls.
        while (calls < PlanetaryNews::TURNS_MAX + 1) {
            const unsigned int remaining = news.getTurnsRemaining();
            news.process();
            ++calls;
            // The count is read before process(), since a due call has already replaced it with
            // the next delay. Starting at 3, the calls see 3, 2 and 1, and the third returns 3.
            if (remaining <= 1) {
                EXPECT_EQ(news.getNews().size(), before == 0 ? PlanetaryNews::NEWS_COUNT - 1 : before - 1);
                return calls;
            }
            EXPECT_EQ(news.getTurnsRemaining(), remaining - 1);
            EXPECT_EQ(news.getNews().size(), before);
        }
        ADD_FAILURE() << "no item fell due";
        return calls;
    }
};

TEST_F(PlanetaryNewsTest, TheFirstItemFallsDueOnTheCallThatFindsTheCountAtOne) {
    for (unsigned int value : {0u, 1u, 7u, 42u, 2026u}) {
        SCOPED_TRACE(value);
        seed(value);
        PlanetaryNews news(*world);
        const unsigned int delay = news.getTurnsRemaining();
        EXPECT_GE(delay, PlanetaryNews::TURNS_MIN);
        EXPECT_LE(delay, PlanetaryNews::TURNS_MAX);
        EXPECT_TRUE(news.getNews().empty());
        // delay - 1 decrements, then the due branch.
        EXPECT_EQ(untilDue(news), delay);
        EXPECT_GE(news.getTurnsRemaining(), PlanetaryNews::TURNS_MIN);
        EXPECT_LE(news.getTurnsRemaining(), PlanetaryNews::TURNS_MAX);
    }
    // The world builds its own schedule.
    const unsigned int own = world->getPlanetaryNews().getTurnsRemaining();
    EXPECT_GE(own, PlanetaryNews::TURNS_MIN);
    EXPECT_LE(own, PlanetaryNews::TURNS_MAX);
}

TEST_F(PlanetaryNewsTest, EveryDeckIsAPermutationOfTheFiveNumbersAndIsDealtAgainWhenUsedUp) {
    for (unsigned int value : {3u, 11u, 99u}) {
        SCOPED_TRACE(value);
        seed(value);
        PlanetaryNews news(*world);
        for (unsigned int deck = 0; deck < 3; ++deck) {
            std::vector<unsigned int> taken;
            // Kept in ascending order, as std::set_difference needs both ranges sorted.
            std::vector<unsigned int> left = {0, 1, 2, 3, 4};
            for (unsigned int item = 0; item < PlanetaryNews::NEWS_COUNT; ++item) {
                untilDue(news);
                // The item taken is the one missing from what is left.
                const std::vector<unsigned int>& now = news.getNews();
                ASSERT_EQ(now.size(), PlanetaryNews::NEWS_COUNT - 1 - item);
                // The deck's own order is shuffled, so a copy is sorted. With left {0,1,2,3,4} and
                // rest {0,1,3,4}, gone becomes {2}.
                std::vector<unsigned int> rest(now);
                std::sort(rest.begin(), rest.end());
                std::vector<unsigned int> gone;
                std::set_difference(left.begin(), left.end(), rest.begin(), rest.end(), std::back_inserter(gone));
                // Has to stop the test on failure, because front() on an empty vector is
                // undefined.
                ASSERT_EQ(gone.size(), 1u);
                taken.push_back(gone.front());
                left = rest;
            }
            EXPECT_TRUE(news.getNews().empty());
            std::vector<unsigned int> sorted(taken);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (std::vector<unsigned int>{0, 1, 2, 3, 4}));
        }
    }
}

TEST_F(PlanetaryNewsTest, SchedulesAreReproducibleAndSpanTheirRange) {
    const auto run = [this](unsigned int value) {
        seed(value);
        PlanetaryNews news(*world);
        std::vector<unsigned int> trace;
        for (unsigned int turn = 0; turn < 300; ++turn) {
            news.process();
            // The trace holds the delay and the deck's remaining order after each call, so two
            // runs match only if both were drawn alike.
            trace.push_back(news.getTurnsRemaining());
            trace.insert(trace.end(), news.getNews().begin(), news.getNews().end());
        }
        return trace;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));

    seed(1);
    PlanetaryNews news(*world);
    std::set<unsigned int> seen;
    for (unsigned int i = 0; i < 2000; ++i) {
        seen.insert(news.rollTurnsRemaining());
    }
    // The size together with the two ends proves that no value in the range was skipped.
    EXPECT_EQ(seen.size(), PlanetaryNews::TURNS_MAX - PlanetaryNews::TURNS_MIN + 1);
    EXPECT_EQ(*seen.begin(), PlanetaryNews::TURNS_MIN);
    EXPECT_EQ(*seen.rbegin(), PlanetaryNews::TURNS_MAX);
    // Taking items changes nothing else in the world.
    for (unsigned int i = 0; i < 600; ++i) {
        world->getPlanetaryNews().process();
    }
    EXPECT_TRUE(world->getEventManager().getItems().empty());
}

} // namespace
