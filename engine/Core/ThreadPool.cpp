#include "engine/Core/ThreadPool.h"

namespace orvek::core {

ThreadPool::ThreadPool(unsigned int threadCount)
    : work(std::make_unique<WorkGuard>(boost::asio::make_work_guard(service))) {
    threads.reserve(threadCount);
    try {
        for (unsigned int i = 0; i < threadCount; ++i) {
            threads.emplace_back([this] { service.run(); });
        }
    } catch (...) {
        // The workers already running must not outlive the queue.
        work.reset();
        service.stop();
        join();
        throw;
    }
}

ThreadPool::~ThreadPool() {
    // Without the guard the queue stops once it is empty and no job runs.
    work.reset();
    join();
}

void ThreadPool::join() {
    for (std::thread& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

} // namespace orvek::core
