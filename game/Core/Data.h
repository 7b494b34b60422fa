#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Core/Logger.h"
#include "engine/Core/ResourceManager.h"

namespace orvek::core {
class Progressable;
}

namespace tarsune::core {

// The base of the program's data loaders. It runs the data-loading thread,
// publishes the progress object of the resource manager being filled, tells
// whether loading is complete and loads one folder of the game data into one
// resource manager, the user's copy of the folder first. What is loaded is up
// to the layers above: the thread's body is loadThreadMain.
//
// The loading thread is never left running behind its loader: stopLoading
// makes the thread leave out every step that has not begun and waits for it.
// The destructor calls it, but by then the derived parts are gone, so every
// layer whose body the thread runs calls stopLoading in its own destructor.
class Data {
public:
    // The game data folder, relative to the working folder.
    static const std::string DIRECTORY;

    Data();
    virtual ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // Starts the loading thread on the folder (the thread keeps its own copy)
    // and returns at once. A loader starts one thread only: a second call
    // throws orvek::core::Exception, as does a thread that cannot be created.
    void loadThreaded(const std::string& directory);
    // Runs the body on the calling thread.
    void load(const std::string& directory);
    // The body of the loading thread; the folder ends in "/". The outermost
    // layer ends it with setLoadingComplete.
    virtual void loadThreadMain(const std::string& directory) = 0;

    // Asks the loading thread to leave out the steps it has not begun and
    // waits until it has ended. Does nothing when no thread runs; safe to call
    // more than once. Must not be called on the loading thread.
    void stopLoading();
    bool isStopRequested() const;

    // The per-user copy of a folder of the game data: the user data path and
    // the folder without its leading "../". Throws std::out_of_range for a
    // folder of fewer than three characters.
    static std::string getUserDirectory(const std::string& directory);
    // Whether anything stands at the path (a file, a folder, a link to
    // either). Its absence, or a file in place of a folder on the way, is a
    // plain no; a path that cannot be inspected (a loop of links, a folder
    // that may not be searched) is an error naming it.
    static bool exists(const std::string& path);
    // Whether the path is a folder holding at least one entry; anything else
    // at the path is a no. A path that cannot be inspected, or a folder that
    // cannot be listed, is an error naming it.
    static bool hasEntries(const std::string& directory);
    // As hasEntries for the user's copy of a folder, which never stops the
    // game's own from loading: a copy that cannot be inspected or listed is a
    // warning naming it and a no.
    static bool hasUserEntries(const std::string& directory);
    // A missing game data folder is no error, but a program started from
    // another folder finds none: the warning names the folder looked for.
    static void warnIfMissing(const std::string& directory);

    // The progress object the splash screen shows, or null for none.
    orvek::core::Progressable* getLoadingManager() const;
    void setLoadingManager(orvek::core::Progressable* manager);
    bool isLoadingComplete() const;
    // Clears the progress object, then marks loading complete.
    void setLoadingComplete();

    // Loads a folder of the game data into the manager on up to `threads`
    // workers: publishes the manager's progress, reads the user's copy when
    // it exists and is not empty ("Loading user " + name + " ..."), then the
    // game folder ("Loading " + name + " ..."). The manager skips names it
    // already holds, so the user's copy wins; a user's file that cannot be
    // loaded is left out with a warning naming it, and the game's own file
    // of its name is loaded. After a stop request it does nothing.
    template <typename T>
    void setFromDirectory(orvek::core::ResourceManager<T>& manager, const std::string& name,
                          const std::string& directory, unsigned int threads) {
        if (isStopRequested()) {
            return;
        }
        setLoadingManager(&manager);
        const std::string userDirectory = getUserDirectory(directory);
        if (hasUserEntries(userDirectory)) {
            orvek::core::logger.logInfo("Loading user " + name + " ...");
            manager.setFromUserDirectory(userDirectory, threads);
        }
        orvek::core::logger.logInfo("Loading " + name + " ...");
        manager.setFromDirectory(directory, threads);
    }

private:

    bool loadingComplete;
    std::thread loadingThread;
    mutable std::mutex mutex;
    orvek::core::Progressable* loadingManager;
    std::atomic<bool> stopRequested;
    // Set by the first loadThreaded; a joined thread leaves the handle empty,
    // so the handle alone cannot tell that loading was already started.
    bool threadStarted;
};

} // namespace tarsune::core
