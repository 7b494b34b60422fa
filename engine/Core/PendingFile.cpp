#include "engine/Core/PendingFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"

namespace orvek::core {

namespace {

const std::string MARK = ".tmp";

// The process ID in a temporary file's name (TARGET.tmpPID-N-T), or 0 when
// the name is not of that form.
pid_t writerOf(const std::string& name) {
    const std::string::size_type mark = name.rfind(MARK);
    if (mark == std::string::npos || mark == 0) {
        return 0;
    }
    long long pid = 0;
    unsigned int dashes = 0;
    bool digit = false;
    for (std::string::size_type index = mark + MARK.size(); index < name.size(); ++index) {
        const char c = name[index];
        if (c == '-') {
            if (!digit || ++dashes > 2) {
                return 0;
            }
            digit = false;
        } else if (c >= '0' && c <= '9') {
            if (dashes == 0) {
                pid = pid * 10 + (c - '0');
                if (pid > INT_MAX) {
                    return 0;
                }
            }
            digit = true;
        } else {
            return 0;
        }
    }
    return dashes == 2 && digit && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Whether a process holds the file's lock; a file that cannot be opened
// counts as held, so that it is left alone.
bool isLocked(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor == -1) {
        return true;
    }
    int result;
    while ((result = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    ::close(descriptor);
    return result != 0;
}

} // namespace

PendingFile::PendingFile(const std::string& target, mode_t mode) : target(target) {
    static std::atomic<unsigned int> counter{0};
    const auto now = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + ".tmp" + toString(static_cast<unsigned long>(::getpid())) + "-" + toString(counter++) + "-" +
               toString(now % 1000000UL);
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor != -1 || errno != EEXIST) {
            break;
        }
    }
    if (descriptor != -1) {
        // A fresh file: no one else can hold it. Closing the file lets go.
        ::flock(descriptor, LOCK_EX | LOCK_NB);
    }
    if (descriptor == -1) {
        // errno is left as the failed open set it.
        path.clear();
    }
}

PendingFile::~PendingFile() {
    if (descriptor != -1) {
        ::close(descriptor);
    }
    if (!path.empty()) {
        ::unlink(path.c_str());
    }
}

void PendingFile::write(const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ORVEK_THROW("Could not write \"" + target + "\": " + ErrorInterpreter::getLastSystemError());
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void PendingFile::commit() {
    if (::fsync(descriptor) != 0) {
        ORVEK_THROW("Could not write \"" + target + "\": " + ErrorInterpreter::getLastSystemError());
    }
    const int result = ::close(descriptor);
    descriptor = -1;
    if (result != 0) {
        ORVEK_THROW("Could not write \"" + target + "\": " + ErrorInterpreter::getLastSystemError());
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        ORVEK_THROW("Could not replace \"" + target + "\": " + ErrorInterpreter::getLastSystemError());
    }
    path.clear();
    // The rename lives in the folder: flush it too. The new file is in place
    // already, so a failure here is a warning.
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory == -1 || (::fsync(directory) != 0 && errno != EINVAL)) {
        ORVEK_WARNING("Could not flush the folder of \"" + target + "\": " + ErrorInterpreter::getLastSystemError());
    }
    if (directory != -1) {
        ::close(directory);
    }
}

unsigned int PendingFile::removeStale(const std::string& folder) {
    namespace fs = std::filesystem;
    unsigned int removed = 0;
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && entry != end; entry.increment(error)) {
        std::error_code kindError;
        if (!entry->is_regular_file(kindError) || entry->is_symlink(kindError)) {
            continue;
        }
        const std::string path = entry->path().string();
        const pid_t writer = writerOf(entry->path().filename().string());
        if (writer == 0 || isRunning(writer) || isLocked(path)) {
            continue;
        }
        if (::unlink(path.c_str()) == 0) {
            logger.logInfo("Removed \"" + path + "\", left by a write that did not end.");
            ++removed;
        } else {
            ORVEK_WARNING("Could not remove \"" + path + "\": " + ErrorInterpreter::getLastSystemError());
        }
    }
    return removed;
}

} // namespace orvek::core
