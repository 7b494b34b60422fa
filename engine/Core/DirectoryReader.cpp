/*
 * Walks a directory tree one regular file per call, and proposes the next numbered file name for a
 * prefix. Between reads the iterator rests on the entry after the last file handed out, which may
 * be a folder. So hasNext can be true when only folders remain, and read then leaves its outputs
 * empty.
 */
#include "engine/Core/DirectoryReader.h"

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace orvek::core {

namespace {

void splitName(const std::string& fileName, std::string& stem, std::string& extension) {
    const std::size_t dot = fileName.rfind('.');
    // The last dot decides and stays with the extension: "a.tar.gz" gives "a.tar" and ".gz", ".rc"
    // gives an empty stem.
    if (dot == std::string::npos) {
        stem = fileName;
        extension.clear();
    } else {
        stem = fileName.substr(0, dot);
        extension = fileName.substr(dot);
    }
}

std::string numbered(const std::string& prefix, unsigned int number) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%03u", number);
    return prefix + digits;
}

} // namespace

DirectoryReader::DirectoryReader(const std::string& directory) : directory(directory) {
    // For a missing directory both iterators stay default-constructed and equal, so hasNext is
    // false from the start.
    if (std::filesystem::is_directory(std::filesystem::status(directory))) {
        iterator = std::filesystem::recursive_directory_iterator(directory);
    }
}

DirectoryReader::~DirectoryReader() = default;

bool DirectoryReader::hasNext() const { return iterator != end; }

void DirectoryReader::read(std::string& fileName, std::string& path, std::string& stem, std::string& extension) {
    fileName.clear();
    path.clear();
    stem.clear();
    extension.clear();
    // status() follows symbolic links, so a link to a regular file is handed out as well.
    while (iterator != end && !std::filesystem::is_regular_file(iterator->status())) {
        ++iterator;
    }
    if (iterator == end) {
        return;
    }
    const std::filesystem::path relative = std::filesystem::path(iterator->path()).lexically_relative(directory);
    fileName = iterator->path().filename().generic_string();
    // "data" and "data/" both give "data/a/b.txt" for the file a/b.txt.
    const bool separated = !directory.empty() && (directory.back() == '/' || directory.back() == '\\');
    path = std::filesystem::path(directory).generic_string() + (separated ? "" : "/") + relative.generic_string();
    splitName(fileName, stem, extension);
    ++iterator;
}

std::string DirectoryReader::findLowestFreeFile(const std::string& directory, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. With three-digit numbers, sorting by name also sorts by
    // number, so the backward walk below meets the highest first.
    std::sort(names.begin(), names.end());

    // The first run of adjacent names whose stem begins with the prefix.
    std::vector<std::string> stems;
    for (const std::string& name : names) {
        std::string stem;
        std::string extension;
        splitName(name, stem, extension);
        stems.push_back(stem);
    }
    const auto matches = [&prefix](const std::string& stem) { return stem.compare(0, prefix.size(), prefix) == 0; };
    const auto first = std::find_if(stems.begin(), stems.end(), matches);
    const auto last = std::find_if_not(first, stems.end(), matches);
    const std::vector<std::string> run(first, last);

    unsigned int number = 0;
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        if (it->size() < 3) {
            continue;
        }
        try {
            // "Shot007" yields 7 + 1 = 8. A stem whose ending is no number throws and the walk
            // tries the one before it; with no usable stem the number stays 0.
            number = toUnsignedInt(it->substr(it->size() - 3), 10) + 1;
            break;
        } catch (const Exception&) {
        }
    }
    // Past 999 the name order no longer follows the numbers: never hand out a
    // name that is taken.
    const std::set<std::string> taken(stems.begin(), stems.end());
    // Stems are compared, so a number counts as taken whatever its extension. With Shot999 and
    // Shot1000 present, the walk proposes 1000 and this loop moves on to 1001.
    while (taken.count(numbered(prefix, number)) != 0) {
        ++number;
    }
    return numbered(prefix, number);
}

} // namespace orvek::core
