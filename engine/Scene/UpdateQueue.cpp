/*
 * Shares the component updates of one pass among the calling thread and the workers, without a
 * lock for taking items. The elapsed time and the item list are set before the opening barrier,
 * whose mutex makes them visible to the workers; the closing barrier does the same for a failure
 * on its way back to update. The item counter goes back to 0 only in clear, so a new pass needs
 * clear and then add.
 */
#include "engine/Scene/UpdateQueue.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Rand.h"
#include "engine/Scene/Component.h"

namespace orvek::scene {

namespace {

// A participant takes at most 1 / (GUIDED_SHARES x threads) of the items left.
constexpr std::size_t GUIDED_SHARES = 4;

} // namespace

UpdateQueue::Barrier::Barrier(unsigned int count) : count(count) {
    if (count == 0) {
        ORVEK_THROW("barrier constructor: count cannot be zero.");
    }
}

bool UpdateQueue::Barrier::wait() {
    std::unique_lock<std::mutex> lock(mutex);
    if (interrupted) {
        return false;
    }
    // The generation tells this round from the next, so a late waker is not confused by arrivals
    // that already count for the following round.
    const unsigned long arrival = generation;
    if (++arrived == count) {
        arrived = 0;
        ++generation;
        condition.notify_all();
        return true;
    }
    condition.wait(lock, [&] { return generation != arrival || interrupted; });
    // A round that was completed still reports true if the interruption came before this thread
    // woke.
    return generation != arrival;
}

void UpdateQueue::Barrier::interrupt() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        interrupted = true;
    }
    condition.notify_all();
}

UpdateQueue::UpdateQueue(unsigned int id, unsigned int threadCount)
    : barrier(threadCount), elapsed(0), id(id), threadCount(threadCount) {
    try {
        for (unsigned int i = 1; i < threadCount; ++i) {
            threads.push_back(std::make_unique<std::thread>(&UpdateQueue::updateThreadMain, this));
        }
    } catch (...) {
        // The destructor does not run after a throwing constructor, and destroying a joinable
        // std::thread would terminate the program.
        stopWorkers();
        throw;
    }
}

UpdateQueue::~UpdateQueue() {
    stopWorkers();
}

void UpdateQueue::stopWorkers() {
    barrier.interrupt();
    for (std::unique_ptr<std::thread>& thread : threads) {
        thread->join();
    }
    threads.clear();
}

void UpdateQueue::update(unsigned int value) {
    elapsed = value;
    updateThreaded();
    std::exception_ptr thrown;
    {
        std::lock_guard<std::mutex> lock(mutex);
        thrown = failure;
        failure = nullptr;
    }
    if (thrown) {
        std::rethrow_exception(thrown);
    }
}

bool UpdateQueue::updateThreaded() {
    if (!barrier.wait()) {
        return false;
    }
    const std::size_t count = items.size();
    for (;;) {
        // Guided taking: a share of what is left, never less than one item, so
        // that the last items go one at a time to whoever is free.
        const std::size_t seen = next.load(std::memory_order_relaxed);
        // With 100 items and 4 threads the first share is 100 / 16 = 6, the next 94 / 16 = 5;
        // below 16 items left it is one at a time.
        const std::size_t share = seen < count ? (count - seen) / (GUIDED_SHARES * threadCount) : 0;
        const std::size_t take = share > 0 ? share : 1;
        // seen may be outdated by now, but fetch_add hands out each range once; a range reaching
        // past the list is cut below.
        const std::size_t first = next.fetch_add(take, std::memory_order_relaxed);
        if (first >= count) {
            break;
        }
        const std::size_t end = first + take < count ? first + take : count;
        for (std::size_t index = first; index < end; ++index) {
            try {
                items[index]->getComponent()->update(elapsed);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!failure) {
                    failure = std::current_exception();
                }
                // The items left are dropped.
                next.store(count, std::memory_order_relaxed);
                break;
            }
        }
    }
    return barrier.wait();
}

void UpdateQueue::updateThreadMain() {
    if (!orvek::core::rng) {
        orvek::core::rng.reset(new orvek::core::Rand(0));
    }
    while (updateThreaded()) {
    }
}

} // namespace orvek::scene
