#include "engine/Scene/UpdateQueue.h"

#include <stdexcept>

#include "engine/Core/Rand.h"
#include "engine/Scene/Component.h"

namespace orvek::scene {

UpdateQueue::Barrier::Barrier(unsigned int count) : count(count) {
    if (count == 0) {
        throw std::invalid_argument("barrier constructor: count cannot be zero.");
    }
}

bool UpdateQueue::Barrier::wait() {
    std::unique_lock<std::mutex> lock(mutex);
    if (interrupted) {
        return false;
    }
    const unsigned long arrival = generation;
    if (++arrived == count) {
        arrived = 0;
        ++generation;
        condition.notify_all();
        return true;
    }
    condition.wait(lock, [&] { return generation != arrival || interrupted; });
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
    for (;;) {
        const UpdateQueueItem* item = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (items.empty()) {
                break;
            }
            item = items.front();
            items.pop_front();
        }
        try {
            item->getComponent()->update(elapsed);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure) {
                failure = std::current_exception();
            }
            items.clear();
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
