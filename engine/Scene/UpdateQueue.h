#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Scene/UpdateQueueItem.h"

namespace orvek::scene {

// One stage of a scene's update pass, run by a fixed number of threads: the
// calling thread and threadCount - 1 workers of the queue's own, which live as
// long as the queue. Every participant meets the others at a barrier before
// and after each pass and in between takes the items in registration order
// from a shared list: a share of what is left at a time, the last ones one by
// one, so that a participant that finishes early takes the next item. The
// scene's thread calls add, clear, update and the destructor; between passes
// the workers wait at the barrier, so add and clear take no lock. An exception
// thrown by a component's update, on any participant, ends the pass early (the
// items left are dropped) and is rethrown by update once every participant has
// met at the closing barrier.
class UpdateQueue {
public:
    // A thread count of 0 throws the engine's exception "barrier constructor:
    // count cannot be zero."; a worker that cannot be started throws the thread
    // library's exception after the workers already started have been ended.
    UpdateQueue(unsigned int id, unsigned int threadCount);
    UpdateQueue(const UpdateQueue&) = delete;
    UpdateQueue& operator=(const UpdateQueue&) = delete;
    // Ends and joins every worker, in the order of creation.
    virtual ~UpdateQueue();

    unsigned int getID() const { return id; }
    unsigned int getThreadCount() const { return threadCount; }
    void add(const UpdateQueueItem& item) { items.push_back(&item); }
    void clear() {
        items.clear();
        next.store(0, std::memory_order_relaxed);
    }
    // The items not yet taken.
    std::size_t getSize() const {
        const std::size_t taken = next.load(std::memory_order_relaxed);
        return taken < items.size() ? items.size() - taken : 0;
    }

    // One pass with the elapsed milliseconds; returns once every item has been
    // updated (or rethrows the first failure).
    void update(unsigned int elapsed);
    // One pass as seen by one participant; false when the queue is shutting down.
    bool updateThreaded();
    // The body of a worker: its own random generator seeded with 0, then passes
    // until shutdown.
    void updateThreadMain();

private:
    // A reusable barrier for a fixed number of participants that can be
    // interrupted: once interrupted, every present and future wait returns false.
    class Barrier {
    public:
        explicit Barrier(unsigned int count);
        bool wait();
        void interrupt();

    private:
        unsigned int arrived = 0;
        std::condition_variable condition;
        unsigned int count;
        unsigned long generation = 0;
        bool interrupted = false;
        std::mutex mutex;
    };

    void stopWorkers();

    Barrier barrier;
    unsigned int elapsed;
    // The first exception of the current pass; guarded by mutex.
    std::exception_ptr failure;
    unsigned int id;
    // The items of the pass in registration order; next is the first not yet
    // taken, advanced without a lock by the participant that takes items;
    // between passes only the scene's thread touches either.
    std::vector<const UpdateQueueItem*> items;
    std::mutex mutex;
    std::atomic<std::size_t> next{0};
    std::vector<std::unique_ptr<std::thread>> threads;
    unsigned int threadCount;
};

} // namespace orvek::scene
