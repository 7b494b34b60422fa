#include "engine/Core/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include <boost/asio/post.hpp>

#include "engine/Core/ThreadPool.h"

namespace orvek::core {

void ParallelJobs::run(unsigned int threads, std::size_t count, const std::function<void(std::size_t)>& job) {
    if (threads < 2 || count == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            job(i);
        }
        return;
    }
    std::mutex failureMutex;
    std::exception_ptr failure;
    std::atomic<bool> failed(false);
    {
        ThreadPool pool(static_cast<unsigned int>(std::min<std::size_t>(threads, count)));
        for (std::size_t i = 0; i < count; ++i) {
            boost::asio::post(pool.service, [&job, i, &failureMutex, &failure, &failed] {
                if (failed.load()) {
                    return;
                }
                try {
                    job(i);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureMutex);
                    if (!failure) {
                        failure = std::current_exception();
                    }
                    failed.store(true);
                }
            });
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace orvek::core
