#pragma once

// Files and folders for tests: every test process works in folders of its own,
// since test executables run in parallel.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "tests/support/TestFolders.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::string& prefix = "tarsune-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Could not create a temporary folder from " + pattern);
        }
        text = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(text, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& string() const { return text; }
    std::filesystem::path path() const { return text; }

private:
    std::string text;
};

// A temporary folder that stands in for the user's home while it lives: HOME
// points at it, XDG_CONFIG_HOME at its "config" and XDG_DATA_HOME at its "data"
// folder. The earlier values come back when it goes.
class TemporaryHome {
public:
    explicit TemporaryHome(const std::string& prefix = "tarsune-home") : directory(prefix) {
        for (const Variable& variable : VARIABLES) {
            const char* value = std::getenv(variable.name);
            saved[&variable - VARIABLES] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            const std::string path = directory.string() + variable.folder;
            ::setenv(variable.name, path.c_str(), 1);
        }
    }
    ~TemporaryHome() {
        for (const Variable& variable : VARIABLES) {
            const auto& value = saved[&variable - VARIABLES];
            if (value) {
                ::setenv(variable.name, value->c_str(), 1);
            } else {
                ::unsetenv(variable.name);
            }
        }
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::string& string() const { return directory.string(); }

private:
    struct Variable {
        const char* name;
        const char* folder;
    };
    static constexpr Variable VARIABLES[] = {{"HOME", ""}, {"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"}};

    TemporaryDirectory directory;
    std::optional<std::string> saved[std::size(VARIABLES)];
};

// The data set's folder in the source tree.
inline const std::filesystem::path DATA = std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data";

// The whole content of a file, or "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces a file's content, creating its folders.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace testsupport
