#pragma once

#include <cstddef>
#include <functional>

namespace orvek::core {

// Runs a numbered set of jobs on a thread pool that is joined before run
// returns: job(0) .. job(count - 1), each once, on at most `threads` workers
// (never more than there are jobs; threads 0 or 1 runs them in order on the
// calling thread). A job's exception never escapes a worker: the first one is kept,
// the jobs that have not started by then are skipped, and it is thrown to the
// caller once every worker has finished.
class ParallelJobs {
public:
    ParallelJobs() = delete;

    static void run(unsigned int threads, std::size_t count, const std::function<void(std::size_t)>& job);
};

} // namespace orvek::core
