/*
 * Decodes ahead for the open clips on one background thread. The thread loops: it tests for work,
 * sleeps when there is none and otherwise gives each registered clip one step. The engine's mutex
 * guards the clip set and the stop request and is held for a whole pass, so adding or removing a
 * clip waits until the pass ends.
 */
#include "engine/Cinematics/FFmpeg/Engine.h"

#include <system_error>

#include "engine/Cinematics/FFmpeg/Clip.h"
#include "engine/Core/Exception.h"

namespace orvek::cinematics::ffmpeg {

// FFmpeg 5 registers its formats and codecs itself.
Engine::Engine() : stopRequested(false), wakePending(false) {}

Engine::~Engine() { stopStreamThread(); }

void Engine::add(Clip& clip) {
    std::lock_guard<std::mutex> lock(mutex);
    const bool inserted = clips.insert(&clip).second;
    try {
        createStreamThread();
    } catch (...) {
        if (inserted) {
            clips.erase(&clip);
        }
        throw;
    }
}

void Engine::remove(Clip& clip) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        clips.erase(&clip);
        if (!clips.empty()) {
            return;
        }
    }
    // The mutex must be free here: stopStreamThread locks it again, and the thread needs it to
    // finish.
    stopStreamThread();
}

void Engine::stream() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex);
        wakePending = true;
    }
    condition.notify_one();
}

bool Engine::isStreaming() {
    std::lock_guard<std::mutex> lock(mutex);
    return streamThread.joinable();
}

bool Engine::hasWork() const {
    for (Clip* clip : clips) {
        if (!clip->hasFullFrameQueue() && !clip->isEndOfFile()) {
            return true;
        }
    }
    return false;
}

void Engine::createStreamThread() {
    // A request left from an earlier stop would make a new thread return as soon as it found no
    // work.
    stopRequested = false;
    if (streamThread.joinable()) {
        return;
    }
    try {
        streamThread = std::thread(&Engine::streamThreadMain, this);
    } catch (const std::system_error& error) {
        ORVEK_THROW(error.what());
    }
}

void Engine::stopStreamThread() {
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopRequested = true;
        // Moving the handle out under the mutex lets the join run without it; the thread has to
        // take the mutex again to see the request.
        ending = std::move(streamThread);
    }
    stream();
    if (ending.joinable()) {
        ending.join();
    }
}

void Engine::streamThreadMain() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        while (!hasWork()) {
            if (stopRequested) {
                return;
            }
            {
                std::unique_lock<std::mutex> wake(wakeMutex);
                if (!wakePending) {
                    // Sleep without the engine's mutex, so that clips can be
                    // added and removed meanwhile.
                    lock.unlock();
                    condition.wait(wake, [this] { return wakePending; });
                    wakePending = false;
                    // Released before the engine's mutex is taken again; waiting for the mutex
                    // with the wake-up lock held would reverse the lock order.
                    wake.unlock();
                    lock.lock();
                } else {
                    wakePending = false;
                }
            }
            if (stopRequested) {
                return;
            }
        }
        for (Clip* clip : clips) {
            clip->stream();
        }
        // Between passes add and remove get their turn.
        lock.unlock();
        lock.lock();
    }
}

} // namespace orvek::cinematics::ffmpeg
