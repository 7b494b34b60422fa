/*
 * Posts jobs to the pool's service and checks what they left behind, mostly once the pool's scope
 * has closed. The destructor acts as the join: with workers present, it returns only after queued
 * jobs, and jobs those jobs post, have run. Results can therefore be read after the inner block
 * without further waiting, and whatever the jobs capture by reference is declared ahead of the
 * pool so that it outlives them.
 */
#include "engine/Core/ThreadPool.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using orvek::core::ThreadPool;

TEST(ThreadPool, DestructionWaitsForEveryPostedJob) {
    for (const unsigned int workers : {1u, 3u, 8u}) {
        std::atomic<int> done{0};
        {
            ThreadPool pool(workers);
            for (int i = 0; i < 60; ++i) {
                boost::asio::post(pool.service, [&done] {
                    // Sixty jobs of 2 ms keep even eight workers busy for longer than posting
                    // normally takes, so the destructor starts while jobs are still queued.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    ++done;
                });
            }
        }
        EXPECT_EQ(done.load(), 60) << workers << " workers";
    }
}

TEST(ThreadPool, OneWorkerRunsJobsInPostingOrderOnOneThread) {
    // Neither container is locked. The single worker is the only writer, and the reads below
    // happen after the destructor has joined it.
    std::vector<int> order;
    std::set<std::thread::id> threads;
    {
        ThreadPool pool(1);
        for (int i = 0; i < 100; ++i) {
            boost::asio::post(pool.service, [&order, &threads, i] {
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
            });
        }
    }
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
    }
    EXPECT_EQ(threads.size(), 1u);
    // The destructor must not drain the queue by running jobs on the thread that destroys the
    // pool.
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(ThreadPool, JobsPostedByRunningJobsRunBeforeDestructionEnds) {
    std::atomic<int> depth{0};
    std::function<void()> step;
    {
        ThreadPool pool(2);
        step = [&] {
            // Runs 1 to 49 each post a successor and run 50 posts none. Each post happens inside a
            // running job, so the service does not run out of work in between.
            if (++depth < 50) {
                boost::asio::post(pool.service, step);
            }
        };
        boost::asio::post(pool.service, step);
    }
    EXPECT_EQ(depth.load(), 50);
}

TEST(ThreadPool, WorkersRunJobsSideBySide) {
    constexpr int WORKERS = 3;
    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    std::atomic<int> met{0};
    {
        ThreadPool pool(WORKERS);
        for (int i = 0; i < WORKERS; ++i) {
            boost::asio::post(pool.service, [&] {
                std::unique_lock<std::mutex> lock(mutex);
                ++waiting;
                arrived.notify_all();
                // Waiting releases the mutex so that the other jobs can arrive. If jobs ran one
                // after another, the first two would time out and only the last would see all
                // three, leaving met at 1.
                if (arrived.wait_for(lock, std::chrono::seconds(10), [&] { return waiting == WORKERS; })) {
                    ++met;
                }
            });
        }
    }
    EXPECT_EQ(met.load(), WORKERS);
}

TEST(ThreadPool, NoWorkersDestroysQueuedJobsUnrun) {
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        ThreadPool pool(0);
        boost::asio::post(pool.service, [token, &ran] { ran = true; });
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    // The queued job held the second reference, so a count of one shows that the job was destroyed
    // along with the pool, not leaked.
    EXPECT_EQ(token.use_count(), 1);
}

// Idle workers wait for work rather than end, and an idle pool is destroyed
// without waiting for anything.
TEST(ThreadPool, IdlePoolWaitsForWorkAndEndsAtOnce) {
    using Clock = std::chrono::steady_clock;
    for (const unsigned int workers : {1u, 4u}) {
        // The optional lets reset() end the pool at a chosen moment, so the timing below covers
        // destruction alone.
        std::optional<ThreadPool> pool(std::in_place, workers);
        // Long enough for workers that found the queue empty to have ended.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::promise<std::thread::id> ran;
        std::future<std::thread::id> worker = ran.get_future();
        boost::asio::post(pool->service, [&ran] { ran.set_value(std::this_thread::get_id()); });
        ASSERT_EQ(worker.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << workers << " idle workers ran no job posted later";
        EXPECT_NE(worker.get(), std::this_thread::get_id());
        const auto start = Clock::now();
        pool.reset();
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << workers << " workers";
    }
    const auto start = Clock::now();
    for (int i = 0; i < 20; ++i) {
        ThreadPool pool(4);
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "twenty idle pools";
}
