#include "engine/Core/Progressable.h"

namespace orvek::core {

Progressable::~Progressable() = default;

void Progressable::resetWork(unsigned int total) {
    std::lock_guard<std::mutex> lock(mutex);
    workTotal = total;
    workDone = 0;
}

void Progressable::updateWorkDone() {
    std::lock_guard<std::mutex> lock(mutex);
    ++workDone;
}

double Progressable::getProgress() const {
    std::lock_guard<std::mutex> lock(mutex);
    if (workTotal == 0) {
        return -1.0;
    }
    return static_cast<double>(workDone) / static_cast<double>(workTotal);
}

unsigned int Progressable::getWorkDone() const {
    std::lock_guard<std::mutex> lock(mutex);
    return workDone;
}

unsigned int Progressable::getWorkTotal() const {
    std::lock_guard<std::mutex> lock(mutex);
    return workTotal;
}

} // namespace orvek::core
