#pragma once

#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Core/DataManager.h"
#include "engine/Core/DirectoryReader.h"
#include "engine/Core/Logger.h"
#include "engine/Core/ParallelJobs.h"
#include "engine/Core/Progressable.h"
#include "engine/Core/Resource.h"
#include "engine/Core/ResourceBlacklist.h"
#include "engine/Core/ResourceFactory.h"
#include "engine/Core/UserCopy.h"

namespace orvek::core {

// Holds the resources of one type by name and builds them from files through
// a factory that it does not own (null for a manager filled only through set).
//
// Directory loading names each accepted file by its path below the folder
// without the extension, passed through the rename rules, and skips names
// already held, so the folder loaded first wins: callers load the per-user
// copy of a folder before the game's own.
//
// The configuration (extensions, blacklist, rename rules) is not locked: set
// it before loading and never while a load of the same manager runs. Storing
// takes the registry's mutex and counting work the counter's; a resource is
// built with no lock held. reload, rebuild and release walk the registry
// without its lock: call them only while no other thread uses the manager.
//
// T must be an orvek::core::Resource with a virtual getName (its own or the
// Resource one) and a virtual destructor.
template <typename T>
class ResourceManager : public DataManager<T>, public Progressable {
public:
    // The resource name and the file path of each file a directory load builds.
    using FileList = std::vector<std::pair<std::string, std::string>>;

    explicit ResourceManager(ResourceFactory<T>* factory) : factory(factory) {}

    // Deletes every resource still held (through the registry); the factory
    // is left alone.
    virtual ~ResourceManager() = default;

    // Calls build on every stored resource.
    virtual void rebuild() {
        for (auto& entry : this->data) {
            resourceOf(entry.second).build();
        }
    }

    // Reads resources again from their files: with onlyModified, only those
    // whose file changed on disk since it was last recorded (and records the
    // new time); otherwise all of them. Returns how many were read.
    virtual unsigned int reload(bool onlyModified) {
        if (onlyModified) {
            unsigned int count = 0;
            for (auto& entry : this->data) {
                Resource& resource = resourceOf(entry.second);
                if (resource.isModified()) {
                    ++count;
                    resource.load();
                    resource.updateModificationTime();
                }
            }
            return count;
        }
        for (auto& entry : this->data) {
            resourceOf(entry.second).load();
        }
        return static_cast<unsigned int>(this->data.size());
    }

    // Calls release on every stored resource; they stay stored and loaded.
    virtual void release() {
        for (auto& entry : this->data) {
            resourceOf(entry.second).release();
        }
    }

    // Moves the resource stored under oldName to newName. A resource held
    // under newName makes this a refusal, unless swap is set: then the two
    // exchange names. Never deletes a resource.
    virtual void rename(const std::string& oldName, const std::string& newName, bool swap) {
        T* moved = this->contains(oldName);
        if (moved == nullptr) {
            ORVEK_WARNING("Resource with name \"" + oldName + "\" does not exist. Doing nothing.");
            return;
        }
        T* other = this->contains(newName);
        if (other == moved) {
            other = nullptr;
        }
        if (other != nullptr && !swap) {
            ORVEK_WARNING("Resource with name \"" + newName + "\" already exists. Doing nothing.");
            return;
        }
        // Copies: the arguments may be texts that the steps below change.
        const std::string from = oldName;
        const std::string to = newName;
        this->remove(from, false);
        resourceOf(moved).setName(to);
        if (other != nullptr) {
            this->remove(to, false);
            resourceOf(other).setName(from);
            set(moved);
            set(other);
        } else {
            set(moved);
        }
    }

    // Accepts files with this extension (leading dot included, case
    // sensitive) in directory loads.
    void addExtension(const std::string& extension) { extensions.insert(extension); }

    // Replaces the first occurrence of substring in every name a directory
    // load derives; the first rule given for a substring stays in force.
    void addRenameRule(const std::string& substring, const std::string& replacement) {
        renameRules.emplace(substring, replacement);
    }

    // Leaves out of directory loads every file whose whole path (directory
    // text included) matches the pattern.
    void addToBlacklist(const boost::regex& pattern) { blacklist.insert(pattern); }

    // Stores the resource under its own name and takes it over; a different
    // resource held under that name is deleted. Must not be null, nor the
    // object already stored under that name.
    void set(T* resource) {
        const std::string name = resource->getName();
        DataManager<T>::set(name, resource);
    }

    // Builds one resource through the factory, stores it when one was built,
    // and counts one unit of work either way. Checks neither the extension,
    // the blacklist nor held names; replaces a resource held under the name.
    // A factory exception passes through without counting work.
    T* setFromFile(const std::string& name, const std::string& path) {
        T* resource = factory->createFromFile(name, path);
        if (resource != nullptr) {
            set(resource);
        }
        updateWorkDone();
        return resource;
    }

    // Loads every accepted file below the directory (which should end in "/")
    // whose name is not held yet: on the calling thread when threads is 0 or
    // 1, otherwise on a pool of that many workers (at most one per file) that
    // is joined before returning. A missing or empty directory does nothing,
    // counters included. The first exception a build throws reaches the
    // caller; files not started by then are not loaded.
    void setFromDirectory(const std::string& directory, unsigned int threads) {
        const std::filesystem::path folder(directory);
        if (!std::filesystem::exists(folder) || std::filesystem::is_empty(folder)) {
            return;
        }
        if (threads < 2) {
            setFromDirectorySingle(directory);
        } else {
            setFromDirectoryThreaded(directory, threads);
        }
    }

    // As setFromDirectory, for the user's own copy of a folder, which comes
    // before the game's: a file that cannot be built (cut off, damaged, of
    // another kind) is left out with a warning that names it and why, so
    // that the game's own file of that name takes its place when its folder
    // is loaded next; a copy that cannot be listed is left out the same way.
    // Never throws for the user's files.
    void setFromUserDirectory(const std::string& directory, unsigned int threads) {
        FileList files;
        try {
            const std::filesystem::path folder(directory);
            if (!std::filesystem::exists(folder) || std::filesystem::is_empty(folder)) {
                return;
            }
            files = getFiles(directory);
        } catch (const std::exception& error) {
            warnUserFolderUnreadable(directory, error.what());
            return;
        }
        resetWork(static_cast<unsigned int>(files.size()));
        ParallelJobs::run(threads, files.size(), [this, &files](std::size_t i) {
            try {
                T* resource = factory->createFromFile(files[i].first, files[i].second);
                if (resource != nullptr && !resourceOf(resource).isUsable()) {
                    delete resource;
                    throw std::runtime_error("it could not be read");
                }
                if (resource != nullptr) {
                    set(resource);
                }
                updateWorkDone();
            } catch (const std::exception& error) {
                updateWorkDone();
                warnUserFileUnreadable(files[i].second, error.what());
            }
        });
    }

    void setFromDirectorySingle(const std::string& directory) {
        const FileList files = getFiles(directory);
        resetWork(static_cast<unsigned int>(files.size()));
        for (const auto& file : files) {
            setFromFile(file.first, file.second);
        }
    }

    void setFromDirectoryThreaded(const std::string& directory, unsigned int threads) {
        const FileList files = getFiles(directory);
        const unsigned int count = static_cast<unsigned int>(files.size());
        resetWork(count);

        // The first exception a build throws reaches the caller once the pool
        // has finished; jobs that start after it load nothing.
        ParallelJobs::run(threads, count, [this, &files](std::size_t i) { setFromFile(files[i].first, files[i].second); });
    }

    // The (name, path) pairs a directory load of the folder would build, in
    // listing order.
    FileList getFiles(const std::string& directory) const {
        FileList files;
        DirectoryReader reader(directory);
        // The listing starts every path with the directory text in its generic
        // form (the same text, unless it holds doubled separators).
        const std::size_t prefix = std::filesystem::path(directory).generic_string().size();
        std::string fileName;
        std::string path;
        std::string stem;
        std::string extension;
        while (reader.hasNext()) {
            reader.read(fileName, path, stem, extension);
            if (path.empty() || !hasExtension(extension) || isBlacklisted(path)) {
                continue;
            }
            std::string name = path.substr(prefix, path.size() - prefix - extension.size());
            for (const auto& rule : renameRules) {
                const std::size_t position = name.find(rule.first);
                if (position != std::string::npos) {
                    name.replace(position, rule.first.size(), rule.second);
                }
            }
            if (this->contains(name) != nullptr) {
                continue;
            }
            files.emplace_back(std::move(name), path);
        }
        return files;
    }

    bool hasExtension(const std::string& extension) const { return extensions.count(extension) != 0; }

protected:
    ResourceBlacklist blacklist;
    std::set<std::string> extensions;
    ResourceFactory<T>* factory;
    std::map<std::string, std::string> renameRules;

private:
    static Resource& resourceOf(T* object) { return *object; }

    bool isBlacklisted(const std::string& path) const { return blacklist.matches(path); }
};

} // namespace orvek::core
