#include "engine/Core/Profiler.h"

#include "engine/Core/Clock.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"

#include <utility>

namespace orvek::core {

Profiler::Profiler(const std::string& name, bool alwaysLog) : Profiler(name, alwaysLog, &Clock::getTicks) {}

Profiler::Profiler(const std::string& name, bool alwaysLog, TickSource ticks)
    : ticks(std::move(ticks)), startTicks(this->ticks()), name(name), alwaysLog(alwaysLog) {}

Profiler::~Profiler() {
    // Unsigned arithmetic keeps the true duration across a tick wrap.
    const unsigned int duration = ticks() - startTicks;
    // A developer's timing: logged only while the debug switch is on.
    if (!logger.isDebug() || (!alwaysLog && duration == 0)) {
        return;
    }
    logger.logInfo(name + ": " + toString(duration) + " ms");
}

} // namespace orvek::core
