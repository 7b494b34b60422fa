#pragma once

#include <cstdint>
#include <string>

namespace orvek::core {

// Where the bytes of a resource come from: a file on disk (whose last-write
// time is recorded, so changes can be noticed) or a block of memory that the
// File does not own. File-system failures reach the caller as
// std::filesystem::filesystem_error.
class File {
public:
    enum Medium : std::int32_t { MEDIUM_NONE = 0, MEDIUM_DISK = 1, MEDIUM_MEMORY = 2 };

    explicit File(const std::string& path);
    File(unsigned char* address, unsigned int size);

    Medium getMedium() const { return medium; }
    unsigned char* getMemoryAddress() const { return memoryAddress; }
    unsigned int getMemorySize() const { return memorySize; }
    const std::string& getPath() const { return path; }

    void setPath(const std::string& path);
    bool isModified() const;
    void updateModificationTime();
    // Renames the file on disk and keeps the new path.
    void move(const std::string& path);
    // Deletes the file on disk; false when there was none.
    bool remove() const;

private:
    static std::int32_t readModificationTime(const std::string& path);

    Medium medium = MEDIUM_NONE;
    unsigned char* memoryAddress = nullptr;
    unsigned int memorySize = 0;
    std::int32_t modificationTime = 0;
    std::string path;
};

} // namespace orvek::core
