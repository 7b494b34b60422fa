#pragma once

#include <mutex>

namespace orvek::core {

// Units of work done against a total, read by one thread while another works.
class Progressable {
public:
    Progressable() = default;
    virtual ~Progressable();

    void resetWork(unsigned int total);
    void updateWorkDone();
    // Work done divided by the total; -1 while no total is known.
    virtual double getProgress() const;
    virtual unsigned int getWorkDone() const;
    virtual unsigned int getWorkTotal() const;

private:
    mutable std::mutex mutex;
    unsigned int workDone = 0;
    unsigned int workTotal = 0;
};

} // namespace orvek::core
