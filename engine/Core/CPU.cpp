#include "engine/Core/CPU.h"

#include <cerrno>
#include <cstddef>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace orvek::core {

unsigned int CPU::getHardwareConcurrency() {
    static const unsigned int count = getUsableProcessors();
    return count;
}

unsigned int CPU::getUsableProcessors() {
#if defined(__linux__)
    // The affinity mask of the calling thread, which a process started under
    // taskset or in a container inherits; the set grows until the kernel's
    // mask fits in it.
    for (int processors = CPU_SETSIZE; processors <= (1 << 16); processors *= 2) {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (set == nullptr) {
            break;
        }
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(size, set);
        const int result = sched_getaffinity(0, size, set);
        const int count = result == 0 ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (result == 0) {
            if (count > 0) {
                return static_cast<unsigned int>(count);
            }
            break;
        }
        if (errno != EINVAL) {
            break;
        }
    }
#endif
    const unsigned int reported = std::thread::hardware_concurrency();
    return reported == 0 ? 1u : reported;
}

} // namespace orvek::core
