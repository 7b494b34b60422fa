#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace orvek::cinematics::ffmpeg {

class Clip;

// Keeps the open clips and runs the one decoder thread that fills their
// picture queues ahead of playback, one picture per clip and pass, for as
// long as any open clip has room and input left; then it sleeps until a clip
// wakes it. The thread runs while at least one clip is registered: the first
// add starts it, removing the last clip stops and joins it.
//
// Lock order: the engine's mutex, then a clip's own lock, then the wake-up
// lock. stream only takes the wake-up lock, so clips call it while holding
// their own. A wake-up is a flag under the wake-up lock, so one given while
// the thread is between its test for work and its wait is not lost.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Stops and joins the thread; while clips are still registered, the
    // thread first fills them until none has work.
    ~Engine();

    // Registers the clip (once) and starts the thread when none runs; does
    // not wake a waiting thread. Throws orvek::core::Exception when the
    // thread cannot be started, and then leaves the clip unregistered.
    void add(Clip& clip);
    // Unregisters the clip; with no clip left, stops and joins the thread.
    // Once it returns no decoding step of the clip runs or will start.
    void remove(Clip& clip);
    // Wakes the decoder thread; cheap, and safe while holding a clip's lock.
    void stream();

    // Whether the decoder thread runs.
    bool isStreaming();

private:
    // Some registered clip has room in its queue and input left. Called with
    // the mutex held.
    bool hasWork() const;
    // Called with the mutex held.
    void createStreamThread();
    void streamThreadMain();
    // Sets the stop request and joins the thread; called without the mutex.
    void stopStreamThread();

    std::unordered_set<Clip*> clips;
    bool stopRequested;
    std::mutex mutex;
    std::thread streamThread;
    std::condition_variable condition;
    // The wake-up flag and its lock, the lock the condition waits with.
    bool wakePending;
    std::mutex wakeMutex;
};

} // namespace orvek::cinematics::ffmpeg
