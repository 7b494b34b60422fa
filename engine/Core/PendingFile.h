#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace orvek::core {

// A file written under a temporary name in its target's folder and renamed
// over the target only once it is complete, so that a failed or interrupted
// write never leaves a truncated file in place of a good one. A file that is
// not committed is removed again. The temporary name is the target's, ".tmp",
// the writing process's ID, "-", a counter and "-" a number of the clock; the
// writer locks the file while it writes, so that removeStale can tell the
// file of a crashed write from one still being written.
class PendingFile {
public:
    // Creates the temporary file with the given permission bits (the umask
    // applies). When that fails isOpen is false and errno tells why.
    PendingFile(const std::string& target, mode_t mode);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    bool isOpen() const { return descriptor != -1; }
    int getDescriptor() const { return descriptor; }

    // Writes every byte; throws orvek::core::Exception when the system refuses.
    void write(const char* bytes, std::size_t count);
    // Flushes the file to disk, closes it, moves it over the target and
    // flushes the folder, so that after a power loss the target is the old
    // file or the new one; throws orvek::core::Exception on failure, leaving
    // the target as it was.
    void commit();

    // Removes, in the folder's whole tree, the temporary files that writes
    // cut short by a crash left: those whose process has ended and that no
    // process holds locked. A live process's file is never touched. Returns
    // how many were removed; a folder that cannot be read is passed over.
    static unsigned int removeStale(const std::string& folder);

private:
    std::string target;
    std::string path;
    int descriptor = -1;
};

} // namespace orvek::core
