#pragma once

#include <functional>
#include <string>

namespace orvek::core {

// A scoped timer: on destruction it logs "name: N ms" as an info line, where N
// is the milliseconds since construction, while the logger's debug switch is
// on (the program's --debug); a player's log holds no timings. Without
// alwaysLog a duration of 0 ms is not logged.
class Profiler {
public:
    using TickSource = std::function<unsigned int()>;

    Profiler(const std::string& name, bool alwaysLog);
    // Reads its ticks from the given source in place of Clock::getTicks.
    Profiler(const std::string& name, bool alwaysLog, TickSource ticks);
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

private:
    TickSource ticks;
    unsigned int startTicks;
    std::string name;
    bool alwaysLog;
};

} // namespace orvek::core
