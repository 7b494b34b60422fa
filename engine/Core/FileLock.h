#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace orvek::core {

// An exclusive lock on a file or a folder between the processes of the
// machine, held until the object ends. The system lets it go when its process
// dies, however it dies, so a lock never outlives its holder.
class FileLock {
public:
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // The lock of the file at the path, which is created (owner read and
    // write) when missing and never truncated; null while another holder has
    // it. Throws orvek::core::Exception when the file cannot be opened or
    // locked.
    static std::unique_ptr<FileLock> tryFile(const std::string& path);
    // The lock of the folder at the path, waiting at most the given time
    // while another holder has it; null when that holder kept it so long.
    // Throws orvek::core::Exception when the folder cannot be opened or
    // locked.
    static std::unique_ptr<FileLock> folder(const std::string& path, std::chrono::milliseconds wait);

    // Open for appending for a file's lock (a write through it never lands
    // inside what others wrote), for reading for a folder's.
    int getDescriptor() const { return descriptor; }

private:
    explicit FileLock(int descriptor) : descriptor(descriptor) {}

    int descriptor;
};

} // namespace orvek::core
