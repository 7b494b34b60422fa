#pragma once

#include <filesystem>
#include <string>

namespace orvek::core {

// Walks a directory tree depth first and hands out its regular files with their
// name, full path, stem and extension. A missing directory lists nothing.
class DirectoryReader {
public:
    explicit DirectoryReader(const std::string& directory);
    ~DirectoryReader();

    bool hasNext() const;
    // Fills the outputs for the next regular file; all empty when none remains.
    void read(std::string& fileName, std::string& path, std::string& stem, std::string& extension);

    // `prefix` followed by one more than the number of the last entry of the
    // directory with that prefix, with at least three digits ("Shot007").
    static std::string findLowestFreeFile(const std::string& directory, const std::string& prefix);

private:
    std::string directory;
    std::filesystem::recursive_directory_iterator end;
    std::filesystem::recursive_directory_iterator iterator;
};

} // namespace orvek::core
