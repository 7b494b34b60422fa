/*
 * Ties a resource to a disk file or a memory block, with the medium deciding which operations act.
 * Disk operations do nothing for the other media.
 */
#include "engine/Core/File.h"

#include <chrono>
#include <filesystem>

namespace orvek::core {

File::File(const std::string& path) : path(path) {
    // An empty path leaves MEDIUM_NONE and touches no disk; any other path must exist, or reading
    // its time throws.
    if (path.empty()) {
        return;
    }
    medium = MEDIUM_DISK;
    modificationTime = readModificationTime(path);
}

File::File(unsigned char* address, unsigned int size) : medium(MEDIUM_MEMORY), memoryAddress(address), memorySize(size) {}

std::int32_t File::readModificationTime(const std::string& path) {
    const auto written = std::filesystem::last_write_time(path);
    const auto system = std::chrono::file_clock::to_sys(written);
    return static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
}

void File::setPath(const std::string& value) {
    medium = MEDIUM_DISK;
    // The recorded time is kept. After a move it still fits, because renaming preserves the
    // last-write time.
    path = value;
}

bool File::isModified() const {
    if (medium != MEDIUM_DISK) {
        return false;
    }
    // Any difference counts, also an older time; changes within the same second go unnoticed.
    return readModificationTime(path) != modificationTime;
}

void File::updateModificationTime() {
    if (medium == MEDIUM_DISK) {
        modificationTime = readModificationTime(path);
    }
}

void File::move(const std::string& target) {
    if (medium != MEDIUM_DISK) {
        return;
    }
    std::filesystem::rename(path, target);
    setPath(target);
}

bool File::remove() const {
    if (medium != MEDIUM_DISK) {
        return false;
    }
    return std::filesystem::remove(path);
}

} // namespace orvek::core
