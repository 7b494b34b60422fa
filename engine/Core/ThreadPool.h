#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <memory>
#include <thread>
#include <vector>

namespace orvek::core {

// A fixed set of worker threads running the jobs posted to one shared queue.
// Callers post jobs to `service` directly (boost::asio::post(pool.service,
// job)) from any thread; destroying the pool waits until every posted job has
// run, jobs posted by running jobs included. A job must catch its own
// exceptions: one that escapes ends the program through the terminate handler.
// The destructor must not run on one of the pool's own workers.
class ThreadPool {
public:
    // Starts threadCount workers (0 starts none: posted jobs then never run
    // and are destroyed with the pool). Throws std::system_error when a worker
    // cannot be started; workers already started are joined first.
    explicit ThreadPool(unsigned int threadCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    boost::asio::io_context service;

private:
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

    void join();

    std::vector<std::thread> threads;
    std::unique_ptr<WorkGuard> work;
};

} // namespace orvek::core
