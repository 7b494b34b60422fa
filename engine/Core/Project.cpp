#include "engine/Core/Project.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"

namespace orvek::core {

std::string Project::author;
std::string Project::branch;
std::string Project::name;
std::string Project::userDataBasePath;
std::string Project::userDataPath;

namespace {

// An environment variable's value, or the empty text when it is unset.
std::string environment(const char* variable) {
    const char* value = std::getenv(variable);
    return value == nullptr ? std::string() : std::string(value);
}

// Drops trailing slashes, keeping a lone root "/" as the empty text.
std::string withoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Creates the folder and every missing folder above it, private to the user
// (mode 0700) as per-user data folders are.
void createDirectories(const std::string& path) {
    std::string::size_type position = 0;
    while (position != std::string::npos) {
        position = path.find('/', position + 1);
        const std::string part = path.substr(0, position);
        if (part.empty()) {
            continue;
        }
        struct stat status {};
        if (::stat(part.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                ORVEK_THROW("\"" + part + "\" is not a folder.");
            }
            continue;
        }
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            const std::string error = ErrorInterpreter::getLastSystemError();
            ORVEK_THROW("Could not create the folder \"" + part + "\": " + error);
        }
    }
}

} // namespace

const std::string& Project::getAuthor() { return author; }
const std::string& Project::getBranch() { return branch; }
const std::string& Project::getName() { return name; }

void Project::setAuthor(const std::string& value) {
    author = value;
    setUserDataPath();
}

void Project::setBranch(const std::string& value) {
    branch = value;
    setUserDataPath();
}

void Project::setName(const std::string& value) {
    name = value;
    setUserDataPath();
}

const std::string& Project::getUserDataPath() { return userDataPath; }

void Project::setUserDataPath() {
    std::string product = name;
    if (!branch.empty()) {
        product += " " + branch;
    }
    userDataPath = getUserDataBasePath() + author + "/" + product + "/";
}

const std::string& Project::getUserDataBasePath() {
    if (userDataBasePath.empty()) {
        setUserDataBasePath();
    }
    return userDataBasePath;
}

void Project::setUserDataBasePath() {
    // XDG base directories: a relative XDG_DATA_HOME is invalid and ignored, so
    // the folder never depends on the working directory.
    std::string base = environment("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/') {
        const std::string home = environment("HOME");
        if (home.empty() || home.front() != '/') {
            ORVEK_THROW("Neither XDG_DATA_HOME nor HOME names an absolute folder.");
        }
        base = withoutTrailingSlashes(home) + "/.local/share";
    }
    base = withoutTrailingSlashes(base);
    createDirectories(base.empty() ? std::string("/") : base);
    userDataBasePath = base + "/";
}

} // namespace orvek::core
