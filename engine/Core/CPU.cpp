#include "engine/Core/CPU.h"

#include <thread>

namespace orvek::core {

unsigned int CPU::getHardwareConcurrency() {
    static const unsigned int count = [] {
        const unsigned int reported = std::thread::hardware_concurrency();
        return reported == 0 ? 1u : reported;
    }();
    return count;
}

} // namespace orvek::core
