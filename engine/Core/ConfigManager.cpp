/*
 * Saves settings by a three-way merge of the table's own values, the snapshot kept in stored and
 * the file as it stands at the write. Reading fills the table and takes the snapshot; writing
 * compares the two to find local changes, merges into a separate table and takes a new snapshot.
 */
#include "engine/Core/ConfigManager.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Core/Exception.h"
#include "engine/Core/FileLock.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Validator.h"

namespace orvek::core {

ConfigManager::ConfigManager(const std::string& rootName) : StringManager(rootName) {}

ConfigManager::~ConfigManager() = default;

void ConfigManager::readFromFile() {
    setFromFile(file, validator, false);
    takeAsStored();
}

void ConfigManager::takeAsStored() {
    stored.clear();
    if (validator == nullptr) {
        return;
    }
    for (const std::string& name : validator->getNames()) {
        if (const std::string* value = contains(name); value != nullptr) {
            stored.emplace(name, *value);
        }
    }
}

void ConfigManager::writeToFile() {
    if (validator == nullptr) {
        ORVEK_THROW("Validator not set.");
    }
    if (file.empty()) {
        return;
    }
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    std::unique_ptr<FileLock> lock;
    std::error_code error;
    // The lock is best effort: a missing folder skips it, and a timeout or lock error just warns
    // before the write goes on.
    if (std::filesystem::is_directory(folder, error)) {
        try {
            lock = FileLock::folder(folder, WRITE_WAIT);
            if (!lock) {
                ORVEK_WARNING("Another program kept the settings folder \"" + folder +
                              "\" locked; the settings are written without waiting longer.");
            }
        } catch (const Exception& lockError) {
            ORVEK_WARNING(lockError.what());
        }
    }

    // The file as it stands now; entries this validator does not know stay
    // out without a warning, as they would of a write.
    StringManager current(getRootName());
    try {
        current.setFromFile(file, nullptr, false);
    } catch (const std::exception& readError) {
        ORVEK_WARNING("The settings file \"" + file + "\" cannot be read (" + readError.what() +
                      "); it is written from this program's settings alone.");
        // Drops entries read before the failure, so that the merge falls back to this table's
        // values.
        current.clear(true);
    }
    StringManager merged(getRootName());
    for (const std::string& name : validator->getNames()) {
        const std::string* own = contains(name);
        if (own == nullptr) {
            // setToFile refuses a missing setting before it touches the file.
            continue;
        }
        const std::string value = *own;
        const auto before = stored.find(name);
        // Say the snapshot has 5 and the file now has 8: a table still at 5 keeps the 8, a table
        // at 6 writes 6.
        const bool changedHere = before == stored.end() || before->second != value;
        const std::string* theirs = current.contains(name);
        if (!changedHere && theirs != nullptr && validator->isValid(name, *theirs)) {
            merged.set(name, *theirs);
        } else {
            merged.set(name, value);
        }
    }
    merged.setToFile(file, *validator);
    // The snapshot takes the table's own values, not the merged ones. If it took an adopted 8
    // while the table holds 5, the next write would see a local change and overwrite the 8.
    takeAsStored();
}

} // namespace orvek::core
