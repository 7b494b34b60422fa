/*
 * Runs update queues with different thread counts and checks who updated what, how often and on
 * which thread. Workers are components that record each update in a shared record, and the tests
 * compare that record after queue.update has returned. A pass uses up the queue's items, so the
 * tests that drive a queue directly enlist their workers again before each pass that should do
 * work. The remaining cases cover a refused thread count, the ending of threads, exceptions,
 * random generators and a queue run by the scene itself.
 */
#include "engine/Scene/UpdateQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneFactory.h"
#include "tests/engine/Scene/SceneTesting.h"
#include "tests/support/Exceptions.h"
#include "tests/support/ProcessThreads.h"

namespace {

using orvek::core::Vector;

// Counts its updates, notes the threads it ran on, the elapsed times it was
// given and how many updates ran at the same time; may sleep, throw, or draw
// from its thread's random generator.
class Worker : public orvek::scene::Component {
public:
    // One record serves all workers of a test. The mutex guards the set, the vector and the map,
    // which several threads may change in the same pass; the counters are atomic and are changed
    // without it.
    struct Shared {
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::vector<std::string> order;
        std::map<std::thread::id, unsigned int> firstDraws;
        std::atomic<int> running{0};
        std::atomic<int> mostRunning{0};
        std::atomic<int> finished{0};
    };

    Worker(orvek::scene::Scene& scene, const std::string& name, Shared& shared)
        : orvek::scene::Component(scene, Vector()), name(name), shared(shared) {}

    void update(unsigned int elapsed) override {
        const int now = ++shared.running;
        int most = shared.mostRunning.load();
        // Raises the stored maximum without a lock. A failed exchange reloads most, so the loop
        // ends once this thread has stored its value or another has stored one at least as high:
        // with now 3 and most 2, a rival's 4 makes the exchange fail, most becomes 4 and the loop
        // stops.
        while (now > most && !shared.mostRunning.compare_exchange_weak(most, now)) {
        }
        ++updates;
        lastElapsed = elapsed;
        // The sleep comes before the lock is taken; inside it, the workers would wait for one
        // another and their pauses could not overlap.
        if (pause.count() > 0) {
            std::this_thread::sleep_for(pause);
        }
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.threads.insert(std::this_thread::get_id());
            shared.order.push_back(name);
            // Only a thread's first draw is kept, since later ones depend on how many items that
            // thread happened to take. A thread without a generator records nothing.
            if (drawRandom && shared.firstDraws.count(std::this_thread::get_id()) == 0 && orvek::core::rng) {
                shared.firstDraws[std::this_thread::get_id()] = orvek::core::rng->_get(0u, 1000000u);
            }
        }
        // The counters are settled before the throw, so a failing worker also counts as finished
        // and running can return to 0.
        --shared.running;
        ++shared.finished;
        if (fails) {
            throw std::runtime_error(name + " failed");
        }
    }

    std::string name;
    Shared& shared;
    std::atomic<int> updates{0};
    std::atomic<unsigned int> lastElapsed{0};
    std::chrono::milliseconds pause{0};
    bool drawRandom = false;
    bool fails = false;
};

class UpdateQueueTest : public ::testing::Test {
protected:
    // Makes workers w0, w1 and so on, each registered once under id 7 with priorities falling from
    // count to 1. They refer to the fixture's scene and record, so the returned list must not
    // outlive the fixture; as a local of the test it is destroyed first.
    std::vector<std::unique_ptr<Worker>> workers(unsigned int count, std::chrono::milliseconds pause = {}) {
        std::vector<std::unique_ptr<Worker>> result;
        for (unsigned int i = 0; i < count; ++i) {
            result.push_back(std::make_unique<Worker>(stage.getScene(), "w" + std::to_string(i), shared));
            result.back()->pause = pause;
            result.back()->addToUpdateQueue(7, static_cast<int>(count - i));
        }
        return result;
    }

    // Refills the queue by hand with the single item each worker registered. Clearing first keeps
    // anything left from an earlier pass from being run a second time.
    static void enlist(orvek::scene::UpdateQueue& queue, const std::vector<std::unique_ptr<Worker>>& list) {
        queue.clear();
        for (const auto& worker : list) {
            queue.add(worker->getUpdateQueueItems()[0]);
        }
    }

    scenetesting::Stage stage;
    Worker::Shared shared;
};

TEST_F(UpdateQueueTest, OneThreadUpdatesOnTheCallerInRegistrationOrder) {
    orvek::scene::UpdateQueue queue(7, 1);
    auto list = workers(5);
    enlist(queue, list);
    queue.update(33);
    // The priorities run from 5 down to 1 and are not looked at.
    EXPECT_EQ(shared.order, (std::vector<std::string>{"w0", "w1", "w2", "w3", "w4"}));
    EXPECT_EQ(shared.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    for (const auto& worker : list) {
        EXPECT_EQ(worker->lastElapsed, 33u);
    }
}

TEST_F(UpdateQueueTest, FourThreadsUpdateEveryItemExactlyOncePerCall) {
    orvek::scene::UpdateQueue queue(7, 4);
    EXPECT_EQ(queue.getThreadCount(), 4u);
    auto list = workers(10, std::chrono::milliseconds(20));
    for (unsigned int pass = 1; pass <= 3; ++pass) {
        enlist(queue, list);
        queue.update(pass);
        // update returns only after the last component's update has returned.
        EXPECT_EQ(shared.finished.load(), static_cast<int>(10 * pass));
        EXPECT_EQ(shared.running.load(), 0);
        for (const auto& worker : list) {
            EXPECT_EQ(worker->updates.load(), static_cast<int>(pass)) << worker->name;
            EXPECT_EQ(worker->lastElapsed.load(), pass);
        }
    }
    // Ten items of 20 ms on four threads: the work was shared.
    EXPECT_GT(shared.threads.size(), 1u);
    EXPECT_LE(shared.threads.size(), 4u);
    EXPECT_GT(shared.mostRunning.load(), 1);
}

TEST_F(UpdateQueueTest, EveryItemIsTakenOnceWhateverTheCounts) {
    struct Case {
        unsigned int threads;
        unsigned int items;
    };
    // The pairs cover fewer items than threads, counts that do not divide evenly by the threads,
    // and lists long enough for the threads to compete for items.
    const Case cases[] = {{2, 1}, {3, 7}, {8, 5}, {2, 1000}, {3, 1001}, {8, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.items) + " items");
        orvek::scene::UpdateQueue queue(7, c.threads);
        auto list = workers(c.items);
        for (unsigned int pass = 1; pass <= 3; ++pass) {
            enlist(queue, list);
            EXPECT_EQ(queue.getSize(), c.items);
            queue.update(pass);
            EXPECT_EQ(queue.getSize(), 0u);
            // Mismatches are summed so that a broken pass gives one failure instead of up to 4096.
            int wrong = 0;
            for (const auto& worker : list) {
                wrong += worker->updates.load() != static_cast<int>(pass);
            }
            EXPECT_EQ(wrong, 0);
        }
        // A second update without new items updates nothing.
        queue.update(9);
        // The value is still the 3 of the last full pass; an item left in the queue would have set
        // it to 9.
        EXPECT_EQ(list.front()->lastElapsed.load(), 3u);
    }
}

TEST_F(UpdateQueueTest, EmptyQueuesPassBothBarriers) {
    for (unsigned int threads : {1u, 2u, 4u}) {
        SCOPED_TRACE(threads);
        orvek::scene::UpdateQueue queue(7, threads);
        for (int pass = 0; pass < 50; ++pass) {
            queue.update(1);
        }
        // The participants still meet in step: a pass after the empty ones does its work.
        auto list = workers(8);
        enlist(queue, list);
        queue.update(2);
        for (const auto& worker : list) {
            EXPECT_EQ(worker->updates.load(), 1);
        }
    }
}

TEST_F(UpdateQueueTest, ThreadCountZeroIsRefused) {
    const std::string text = ": Error: barrier constructor: count cannot be zero.";
    EXPECT_THAT(testsupport::thrownText<orvek::core::Exception>([] { orvek::scene::UpdateQueue queue(3, 0); }),
                ::testing::EndsWith(text));
    orvek::scene::UpdateQueue* made = nullptr;
    EXPECT_THAT(testsupport::thrownText<orvek::core::Exception>(
                    [&] { made = stage.getScene().getFactory()->createUpdateQueue(3, 0); }),
                ::testing::EndsWith(text));
    // The exception leaves the factory call before the assignment, so the pointer keeps its
    // initial null.
    EXPECT_EQ(made, nullptr);
}

TEST_F(UpdateQueueTest, DeletionEndsAndJoinsEveryWorker) {
    // A first queue lets the runtime start any helper thread it keeps for itself.
    { orvek::scene::UpdateQueue warmUp(7, 2); }
    const testsupport::ThreadIds before = testsupport::processThreadIds();
    {
        orvek::scene::UpdateQueue idle(7, 5);
        orvek::scene::UpdateQueue used(8, 3);
        // The calling thread is one of a queue's participants, so a count of n starts n - 1
        // threads: 4 for idle and 2 for used. One queue is then destroyed without ever having run
        // a pass, the other after one.
        EXPECT_EQ(testsupport::threadsStartedSince(before), 6u);
        auto list = workers(6, std::chrono::milliseconds(1));
        enlist(used, list);
        used.update(1);
    }
    EXPECT_TRUE(testsupport::threadsEndedSince(before));
}

TEST_F(UpdateQueueTest, AFailureOnAnyThreadIsRethrownAfterThePassAndTheQueueGoesOn) {
    for (unsigned int threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        orvek::scene::UpdateQueue queue(7, threads);
        auto list = workers(40, std::chrono::milliseconds(1));
        list[5]->fails = true;
        enlist(queue, list);
        // The exception arrives on the calling thread with its type and text kept, whichever
        // thread w5 ran on.
        EXPECT_EQ(testsupport::thrownText<std::runtime_error>([&] { queue.update(1); }), "w5 failed");
        // Nothing runs any more once the pass is over.
        EXPECT_EQ(shared.running.load(), 0);
        EXPECT_LT(list[39]->updates.load(), 1 + static_cast<int>(threads));
        list[5]->fails = false;
        // The failed pass may have finished any part of its 40 items, so the next pass is measured
        // from the count reached here.
        const int before = shared.finished.load();
        enlist(queue, list);
        queue.update(2);
        EXPECT_EQ(shared.finished.load(), before + 40);
        shared.finished = 0;
    }
}

TEST_F(UpdateQueueTest, WorkersDrawFromGeneratorsSeededWithZero) {
    orvek::scene::UpdateQueue queue(7, 4);
    // Forty items of 2 ms give the other threads time to take some; with instant updates the
    // caller might run them all and leave nothing to compare.
    auto list = workers(40, std::chrono::milliseconds(2));
    for (const auto& worker : list) {
        worker->drawRandom = true;
    }
    enlist(queue, list);
    queue.update(1);
    // A generator seeded with 0 and asked for the same range gives the number each worker thread
    // must have drawn first.
    const unsigned int expected = orvek::core::Rand(0)._get(0u, 1000000u);
    int workerThreads = 0;
    for (const auto& [thread, first] : shared.firstDraws) {
        // The calling thread has a generator of its own that the queue did not seed, so its draw
        // is not compared.
        if (thread != std::this_thread::get_id()) {
            ++workerThreads;
            EXPECT_EQ(first, expected);
        }
    }
    EXPECT_GT(workerThreads, 0);
}

TEST_F(UpdateQueueTest, SceneRunsMultiThreadedQueuesThroughTheTree) {
    orvek::scene::Scene& scene = stage.getScene();
    ASSERT_TRUE(scene.addUpdateQueue(scene.getFactory()->createUpdateQueue(7, 3)));
    std::vector<Worker*> list;
    for (int i = 0; i < 30; ++i) {
        auto* worker = new Worker(scene, "t" + std::to_string(i), shared);
        // Nothing is enlisted by hand here: being registered under id 7 and a child of the scene
        // is enough for scene.update to bring the worker into the queue on each of the four
        // passes.
        worker->addToUpdateQueue(7, 0);
        scene.addChild(worker);
        list.push_back(worker);
    }
    for (int pass = 1; pass <= 4; ++pass) {
        scene.update(5);
    }
    for (Worker* worker : list) {
        EXPECT_EQ(worker->updates.load(), 4) << worker->name;
    }
}

} // namespace
