#include "engine/Core/PendingFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"

namespace orvek::core {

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
}

} // namespace orvek::core
