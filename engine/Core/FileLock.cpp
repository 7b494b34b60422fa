/*
 * Takes exclusive flock locks and ties each to an object that owns the open descriptor. Both
 * factories go through openLocked, which never blocks on a held lock; folder adds the waiting by
 * trying again.
 */
#include "engine/Core/FileLock.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"

namespace orvek::core {

namespace {

// Opens the path and locks it; -1 when another holder has the lock. Throws
// for any other failure.
int openLocked(const std::string& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (descriptor == -1) {
        ORVEK_THROW("Could not open \"" + path + "\": " + ErrorInterpreter::getLastSystemError());
    }
    int result;
    // A signal can interrupt the call, which then is simply repeated.
    while ((result = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        return descriptor;
    }
    // close may change errno, so the lock's error is saved here and put back before its text is
    // fetched.
    const int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK) {
        return -1;
    }
    errno = error;
    ORVEK_THROW("Could not lock \"" + path + "\": " + ErrorInterpreter::getLastSystemError());
}

} // namespace

// Closing the descriptor releases the lock.
FileLock::~FileLock() { ::close(descriptor); }

std::unique_ptr<FileLock> FileLock::tryFile(const std::string& path) {
    const int descriptor = openLocked(path, O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY);
    return descriptor == -1 ? nullptr : std::unique_ptr<FileLock>(new FileLock(descriptor));
}

std::unique_ptr<FileLock> FileLock::folder(const std::string& path, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int descriptor = openLocked(path, O_RDONLY | O_DIRECTORY);
        if (descriptor != -1) {
            return std::unique_ptr<FileLock>(new FileLock(descriptor));
        }
        // Tested after the attempt, so a wait of zero still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace orvek::core
