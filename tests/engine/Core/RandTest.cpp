/*
 * Checks Rand against sequences known beforehand: fixed MT19937 outputs, Boost's distributions, or
 * a second generator with the same seed that replays the expected draws. Every output taken moves
 * a generator on, so these tests check how many outputs a call uses as well as the values it
 * returns, and they reseed or build a new generator where a sequence must start over. The last two
 * tests cover the per-thread slot rng and getThreadRand, with threads that start with an empty
 * slot.
 */
#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "tests/support/Exceptions.h"

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

using orvek::core::Rand;

namespace {

// The first outputs of MT19937 seeded with 5489, and its 10000th output.
const std::uint32_t REFERENCE[] = {3499211612u, 581869302u,  3890346734u, 3586334585u, 545404204u,
                                   4161255391u, 3922919429u, 949333985u,  2715962298u, 1323567403u};
const std::uint32_t REFERENCE_10000 = 4123659995u;

} // namespace

// A range of the full 32 bits returns the generator's outputs unscaled, which lets them be
// compared directly.
TEST(RandTest, FullIntegerRangeGivesTheReferenceSequence) {
    Rand rand(5489);
    for (std::uint32_t expected : REFERENCE) {
        EXPECT_EQ(rand._get(0u, 4294967295u), expected);
    }
    // Ten outputs are used by now and this loop discards 9989 more, so the next draw is the
    // 10000th.
    for (int i = 10; i < 9999; ++i) {
        rand._get(0u, UINT_MAX);
    }
    EXPECT_EQ(rand._get(0u, UINT_MAX), REFERENCE_10000);

    // Seeding the generator type directly gives the same outputs.
    orvek::core::RandGenerator generator(5489);
    EXPECT_EQ(generator(), REFERENCE[0]);
}

TEST(RandTest, IntegerRangesOfTheReferenceSequence) {
    // v = u / bucket over the reference outputs u, with bucket = (2^32 - 1) / (range + 1).
    struct Case {
        int min;
        int max;
        int expected[10];
    };
    // The quotient is added to min. For 1..6 the bucket is 4294967295 / 6 = 715827882; the first
    // output 3499211612 gives 4 and so the value 5, the second, 581869302, gives 0 and so 1.
    const Case cases[] = {
        {1, 6, {5, 1, 6, 6, 1, 6, 6, 2, 4, 2}},
        {-2, 2, {2, -2, 2, 2, -2, 2, 2, -1, 1, -1}},
        {0, 1, {1, 0, 1, 1, 0, 1, 1, 0, 1, 0}},
        {0, 1023, {834, 138, 927, 855, 130, 992, 935, 226, 647, 315}},
    };
    for (const Case& c : cases) {
        // A new generator for each case maps the same ten outputs onto every range.
        Rand rand(5489);
        for (int expected : c.expected) {
            EXPECT_EQ(rand._get(c.min, c.max), expected) << c.min << ".." << c.max;
        }
    }
}

TEST(RandTest, RealRangesScaleTheOutputs) {
    Rand rand(5489);
    for (std::uint32_t output : REFERENCE) {
        // A 32-bit output divided by a power of two is exact in a double, so the comparison needs
        // no tolerance. The first output gives about 0.8147.
        EXPECT_EQ(rand._get(0.0, 1.0), static_cast<double>(output) / 4294967296.0);
    }
    rand.seed(5489);
    for (std::uint32_t output : REFERENCE) {
        EXPECT_EQ(rand._get(-10.0, 30.0), -10.0 + static_cast<double>(output) * (40.0 / 4294967296.0));
    }
    rand.seed(5489);
    for (std::uint32_t output : REFERENCE) {
        // The conversion to float rounds the output to 24 significant bits before it is scaled.
        // The expected value repeats the steps in that order, since another order could round
        // differently.
        EXPECT_EQ(rand._get(2.0f, 4.0f), 2.0f + static_cast<float>(output) * (2.0f / 4294967296.0f));
    }
}

TEST(RandTest, RealRangesStayBelowMax) {
    Rand rand(1);
    for (int i = 0; i < 20000; ++i) {
        const double d = rand._get(0.0, 1.0);
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        // A float range where many outputs round up to max: those are drawn again.
        const float f = rand._get(1.0f, 2.0f);
        // Just below 2 a float steps by 2^-23, so a sum within half a step of 2 would round up to
        // the excluded max.
        ASSERT_GE(f, 1.0f);
        ASSERT_LT(f, 2.0f);
    }
}

// Boost draws again when the quotient exceeds the range. Rand must reject the same outputs, or the
// two generators fall out of step and the later values differ too.
TEST(RandTest, IntegerRangesFollowTheBoostAlgorithm) {
    struct Range {
        int min;
        int max;
    };
    // The width of INT_MIN..INT_MAX is 4294967295, which does not fit an int. For -7..2^30 the
    // bucket is 3, and about a quarter of the outputs lie too high and are drawn again.
    const Range ranges[] = {{-2, 2}, {0, 1}, {0, 5}, {1, 6}, {-1000000, 1000000}, {INT_MIN, INT_MAX},
                            {INT_MIN, 0}, {0, 2147483647}, {-7, 1 << 30}};
    for (const Range& range : ranges) {
        Rand rand(42);
        boost::random::mt19937 reference(42);
        boost::random::uniform_int_distribution<int> distribution(range.min, range.max);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(rand._get(range.min, range.max), distribution(reference)) << range.min << ".." << range.max;
        }
    }

    Rand rand(42);
    boost::random::mt19937 reference(42);
    boost::random::uniform_int_distribution<unsigned int> unsignedDistribution(3, 3000000000u);
    // The bounds need more than 32 bits, but the width is 4294967295, the widest a single output
    // can cover.
    boost::random::uniform_int_distribution<unsigned long> longDistribution(5, 4294967300ul);
    for (int i = 0; i < 1000; ++i) {
        // Both distributions take turns on one reference generator, so a wrong number of draws in
        // either call shows up in the other as well.
        ASSERT_EQ(rand._get(3u, 3000000000u), unsignedDistribution(reference));
        ASSERT_EQ(rand._get(5ul, 4294967300ul), longDistribution(reference));
    }
}

TEST(RandTest, SmallIntegerRangeCoversBothEnds) {
    Rand rand(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int value = rand._get(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
    }
    // Both ends of an integer range can be drawn, whereas a real range excludes its max.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandTest, EmptyRangesDrawNothing) {
    Rand rand(5489);
    EXPECT_EQ(rand._get(3.0, 3.0), 3.0);
    EXPECT_EQ(rand._get(-1.5f, -1.5f), -1.5f);
    EXPECT_EQ(rand._get(7, 7), 7);
    EXPECT_EQ(rand._get(9u, 9u), 9u);
    EXPECT_EQ(rand._get(11ul, 11ul), 11ul);
    // The first reference output is still to come, so the five calls above used none.
    EXPECT_EQ(rand._get(0u, UINT_MAX), REFERENCE[0]);
}

TEST(RandTest, InvalidRangesThrow) {
    Rand rand(1);
    EXPECT_EQ(testsupport::thrownMessage([&] { rand._get(2, 1); }), "Invalid range from \"2\" to \"1\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { rand._get(2u, 1u); }), "Invalid range from \"2\" to \"1\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { rand._get(2ul, 1ul); }), "Invalid range from \"2\" to \"1\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { rand._get(1.0, 0.5); }), "Invalid range from \"1\" to \"0.5\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { rand._get(1.0f, 0.5f); }), "Invalid range from \"1\" to \"0.5\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { rand._get(0.0, std::numeric_limits<double>::infinity()); }), "Invalid range from \"0\" to \"inf\".");
    EXPECT_EQ(testsupport::thrownMessage([&] { rand._get(0.0f, std::numeric_limits<float>::quiet_NaN()); }), "Invalid range from \"0\" to \"nan\".");
    // unsigned long is 64 bits wide here; the generator's ranges are 32 bits.
    if (sizeof(unsigned long) > 4) {
        // The width 4294967296 is one more than 32 bits can hold.
        EXPECT_EQ(testsupport::thrownMessage([&] { rand._get(0ul, 0x100000000ul); }), "Range from \"0\" to \"4294967296\" exceeds 32 bits.");
        // The limit is on the width and not on the bounds: this range is 4294967295 wide, and each
        // value in it has 1 as its upper half.
        EXPECT_EQ(rand._get(0x100000000ul, 0x1FFFFFFFFul) >> 32, 1ul);
    }
    // Nothing was drawn by the refused calls.
    Rand fresh(1);
    rand.seed(1);
    EXPECT_EQ(rand._get(0u, UINT_MAX), fresh._get(0u, UINT_MAX));
}

TEST(RandTest, SeedingRestartsTheSequence) {
    Rand a(42);
    Rand b(1);
    // Seeding must replace the state left by the other seed, so that both generators give the same
    // draws from here on.
    b.seed(42);
    std::vector<unsigned int> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a._get(0u, 1000u));
        EXPECT_EQ(b._get(0u, 1000u), first.back());
    }
    a.seed(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a._get(0u, 1000u), first[i]);
    }
    Rand clock(0);
    // Without an argument there is no known sequence to compare with, so the test just requires
    // that seeding and a draw complete.
    clock.seed();
    clock._get(0.0, 1.0);
}

TEST(RandTest, SequencesArePermutations) {
    Rand rand(3);
    // The argument is the largest value and not the count: n gives the n + 1 values from 0 to n,
    // so 0 gives one element.
    EXPECT_EQ(rand.getSequence<unsigned int>(0), std::vector<unsigned int>{0});
    for (unsigned int n : {1u, 4u, 99u}) {
        std::vector<unsigned int> sequence = rand.getSequence<unsigned int>(n);
        ASSERT_EQ(sequence.size(), n + 1);
        std::sort(sequence.begin(), sequence.end());
        std::vector<unsigned int> expected(n + 1);
        std::iota(expected.begin(), expected.end(), 0u);
        EXPECT_EQ(sequence, expected);
    }

    // Each pick draws an index into the remaining pool, whose last element fills the gap.
    Rand picker(11);
    Rand draws(11);
    std::vector<unsigned int> pool{0, 1, 2, 3, 4};
    std::vector<unsigned int> expected;
    while (!pool.empty()) {
        // If i is 1 in the full pool, 1 is picked and the 4 from the end takes its place, leaving
        // 0, 4, 2, 3. With one element left the range is 0..0, which uses no output.
        const unsigned int i = draws._get(0u, static_cast<unsigned int>(pool.size() - 1));
        expected.push_back(pool[i]);
        pool[i] = pool.back();
        pool.pop_back();
    }
    EXPECT_EQ(picker.getSequence<unsigned int>(4), expected);
}

TEST(RandTest, ShuffleSwapsEachElementWithAnEarlierOne) {
    Rand rand(5);
    Rand draws(5);
    std::vector<int> values{10, 11, 12, 13, 14, 15, 16};
    std::vector<int> expected = values;
    for (std::size_t i = 1; i < expected.size(); ++i) {
        // Called with a count, the generator gives an index below it. Passing i + 1 lets j equal
        // i, so an element may also stay where it is.
        const unsigned int j = draws(static_cast<unsigned int>(i + 1));
        ASSERT_LE(j, i);
        std::swap(expected[i], expected[j]);
    }
    rand.shuffle(values.begin(), values.end());
    EXPECT_EQ(values, expected);
    EXPECT_TRUE(std::is_permutation(values.begin(), values.end(), std::vector<int>{10, 11, 12, 13, 14, 15, 16}.begin()));

    Rand once(5);
    std::vector<int> empty;
    once.shuffle(empty.begin(), empty.end());
    std::vector<int> single{1};
    once.shuffle(single.begin(), single.end());
    EXPECT_EQ(single, std::vector<int>{1});
    // Shuffling zero or one element must use no output, so the next draw equals the first of a new
    // generator with the same seed.
    EXPECT_EQ(once._get(0u, UINT_MAX), Rand(5)._get(0u, UINT_MAX));
}

TEST(RandTest, EveryThreadHasItsOwnSlot) {
    using orvek::core::rng;
    // This holds only while no earlier test has put a generator in the main thread's slot.
    EXPECT_EQ(rng.get(), nullptr);
    rng.reset(new Rand(0));
    Rand* mainGenerator = rng.get();
    const unsigned int first = rng->_get(0u, UINT_MAX);

    Rand* threadGenerator = nullptr;
    unsigned int threadFirst = 0;
    bool emptyAtStart = false;
    // The thread stores its results in locals, which are read after join, when its writes are
    // complete and visible here.
    std::thread thread([&] {
        emptyAtStart = rng.get() == nullptr;
        rng.reset(new Rand(0));
        threadGenerator = rng.get();
        threadFirst = rng->_get(0u, UINT_MAX);
    });
    thread.join();
    EXPECT_TRUE(emptyAtStart);
    // The main generator is alive throughout, so the thread's generator cannot have been given the
    // same address. Only the pointers are compared, as the thread's own slot ends with it.
    EXPECT_NE(threadGenerator, mainGenerator);
    EXPECT_EQ(threadFirst, first);
    EXPECT_EQ(rng.get(), mainGenerator);
}

// The one route of the game's draws: a thread without a generator gets one
// seeded with 0 in its own slot, and keeps drawing from it; a generator the
// thread installed itself is the one it gets.
TEST(RandTest, ThreadRandInstallsASeedZeroGeneratorOnlyWhereNoneIs) {
    Rand reference(0);
    const unsigned int first = reference._get(0u, UINT_MAX);
    const unsigned int second = reference._get(0u, UINT_MAX);

    bool emptyAtStart = false;
    bool installed = false;
    bool kept = false;
    std::vector<unsigned int> draws;
    bool ownKept = false;
    unsigned int ownDraw = 0;
    // A new thread is needed for an empty slot, since the main thread's may already hold a
    // generator from the test above.
    std::thread fresh([&] {
        emptyAtStart = orvek::core::rng == nullptr;
        Rand& generator = orvek::core::getThreadRand();
        installed = orvek::core::rng.get() == &generator;
        draws.push_back(generator._get(0u, UINT_MAX));
        // A second call neither replaces nor reseeds it.
        kept = &orvek::core::getThreadRand() == &generator;
        // This must give the second value of seed 0; a generator seeded again would repeat the
        // first.
        draws.push_back(orvek::core::getThreadRand()._get(0u, UINT_MAX));
    });
    fresh.join();
    std::thread own([&] {
        // A seed other than 0 makes the draw tell whether this generator was kept or replaced by
        // the default one.
        orvek::core::rng = std::make_unique<Rand>(5489);
        Rand* installedByThread = orvek::core::rng.get();
        ownKept = &orvek::core::getThreadRand() == installedByThread;
        ownDraw = orvek::core::getThreadRand()._get(0u, UINT_MAX);
    });
    own.join();

    EXPECT_TRUE(emptyAtStart);
    EXPECT_TRUE(installed);
    EXPECT_TRUE(kept);
    EXPECT_EQ(draws, (std::vector<unsigned int>{first, second}));
    EXPECT_TRUE(ownKept);
    EXPECT_EQ(ownDraw, REFERENCE[0]);
}
