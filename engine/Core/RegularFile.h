#pragma once

#include <string>

namespace orvek::core {

// Opens a path for reading only when it names a regular file. A named pipe
// opened for reading blocks until a writer comes, which may be never, and a
// device or a folder reads as no file should: a reader of the user's files
// takes them through here.
class RegularFile {
public:
    RegularFile() = delete;

    // A descriptor open for reading (blocking reads, closed on exec) of the
    // regular file at the path, which the caller closes; -1 with errno set
    // when there is none (EISDIR for a folder, EINVAL for a named pipe, a
    // socket or a device). The open itself never waits.
    static int open(const std::string& path);
};

} // namespace orvek::core
