/*
 * Runs the loading body on a thread of its own or on the caller's, and shares its state with other
 * threads. The stop flag is atomic, while one mutex guards the progress pointer and the completion
 * mark. Stopping raises the flag, then joins the thread. The folder checks tell an absent path, a
 * plain no, from one that cannot be read, which throws; for the user's copy that throw becomes a
 * warning.
 */
#include "game/Core/Data.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/Core/Exception.h"
#include "engine/Core/Project.h"

namespace tarsune::core {

const std::string Data::DIRECTORY = "../Data/";

Data::Data() : loadingComplete(false), loadingManager(nullptr), stopRequested(false), threadStarted(false) {}

Data::~Data() {
    stopLoading();
}

void Data::loadThreaded(const std::string& directory) {
    if (threadStarted) {
        ORVEK_THROW("The loading thread has already been started.");
    }
    warnIfMissing(directory);
    try {
        loadingThread = std::thread([this, directory]() { loadThreadMain(directory); });
        // Set only once the thread exists, so a failed creation leaves the loader free to try
        // again.
        threadStarted = true;
    } catch (const std::system_error& error) {
        ORVEK_THROW(error.what());
    }
}

void Data::load(const std::string& directory) {
    warnIfMissing(directory);
    loadThreadMain(directory);
}

void Data::stopLoading() {
    // The flag goes up before the join, or the wait would last for the whole load. It is not
    // lowered again, so later setFromDirectory calls return at once too.
    stopRequested.store(true);
    if (loadingThread.joinable() && loadingThread.get_id() != std::this_thread::get_id()) {
        loadingThread.join();
    }
}

bool Data::isStopRequested() const {
    return stopRequested.load();
}

void Data::warnIfMissing(const std::string& directory) {
    std::error_code error;
    if (std::filesystem::is_directory(directory, error)) {
        return;
    }
    // Normalizing folds the "..": "../Data/" from "/opt/tarsune/bin" is reported as
    // "/opt/tarsune/Data/".
    const std::filesystem::path folder = std::filesystem::absolute(directory, error).lexically_normal();
    const std::filesystem::path working = std::filesystem::current_path(error);
    ORVEK_WARNING("No game data folder at \"" + folder.string() + "\" (\"" + directory +
                  "\" from the working folder \"" + working.string() + "\"); nothing is loaded from it.");
}

std::string Data::getUserDirectory(const std::string& directory) {
    return orvek::core::Project::getUserDataPath() + directory.substr(3);
}

bool Data::exists(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing path may set the error as well, so absence is tested first; the other way round a
    // plain no would throw.
    if (status.type() == std::filesystem::file_type::not_found) {
        return false;
    }
    if (error) {
        ORVEK_THROW("Could not read \"" + path + "\": " + error.message() + ".");
    }
    return true;
}

bool Data::hasEntries(const std::string& directory) {
    if (!exists(directory) || !std::filesystem::is_directory(directory)) {
        return false;
    }
    std::error_code error;
    const std::filesystem::directory_iterator entries(directory, error);
    if (error) {
        ORVEK_THROW("Could not read \"" + directory + "\": " + error.message() + ".");
    }
    return entries != std::filesystem::directory_iterator();
}

bool Data::hasUserEntries(const std::string& directory) {
    try {
        return hasEntries(directory);
    } catch (const std::exception& error) {
        ORVEK_WARNING(std::string("The user's copy is left out: ") + error.what() + " The game's own files are used.");
        return false;
    }
}

orvek::core::Progressable* Data::getLoadingManager() const {
    std::lock_guard<std::mutex> lock(mutex);
    return loadingManager;
}

void Data::setLoadingManager(orvek::core::Progressable* manager) {
    std::lock_guard<std::mutex> lock(mutex);
    loadingManager = manager;
}

bool Data::isLoadingComplete() const {
    std::lock_guard<std::mutex> lock(mutex);
    return loadingComplete;
}

void Data::setLoadingComplete() {
    // Called before the lock is taken: setLoadingManager locks the same mutex, which is not
    // recursive, so calling it under the lock would deadlock.
    setLoadingManager(nullptr);
    std::lock_guard<std::mutex> lock(mutex);
    loadingComplete = true;
}

} // namespace tarsune::core
