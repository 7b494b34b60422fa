#pragma once

#include <mutex>
#include <string>

#include <boost/functional/hash.hpp>
#include <boost/unordered_map.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/IdentifierManager.h"

namespace orvek::core {

// A registry from a name to an object it owns, under one mutex per registry.
// Names are compared byte for byte (case-sensitive, never trimmed); the empty
// text is a name like any other. An entry holding null counts as absent.
// Each operation locks for its own duration only; a sequence of operations is
// not atomic. The inherited ID source is not covered by the lock.
// Stored objects are deleted under the lock, so an element's destructor must
// never call back into the registry that holds it.
template <typename T>
class DataManager : public IdentifierManager {
public:
    DataManager() = default;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    virtual ~DataManager() {
        for (auto& entry : data) {
            delete entry.second;
        }
    }

    // Stores the object under the name and takes it over; an object stored
    // there before is deleted first. Storing the very object already held
    // under the name leaves the entry as it is.
    void set(const std::string& name, T* object) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!data.empty()) {
            auto found = data.find(name);
            if (found != data.end()) {
                if (found->second == object) {
                    return;
                }
                delete found->second;
                data.erase(found);
            }
        }
        data.emplace(name, object);
    }

    // Drops the name's entry, deleting its object when asked; an absent name
    // changes nothing.
    void remove(const std::string& name, bool deleteObject) {
        std::lock_guard<std::mutex> lock(mutex);
        if (data.empty()) {
            return;
        }
        auto found = data.find(name);
        if (found == data.end()) {
            return;
        }
        if (deleteObject) {
            delete found->second;
        }
        data.erase(found);
    }

    // Drops every entry, deleting every object when asked.
    void clear(bool deleteObjects) {
        std::lock_guard<std::mutex> lock(mutex);
        if (deleteObjects) {
            for (auto& entry : data) {
                delete entry.second;
            }
        }
        data.clear();
    }

    // The stored object, or null when the name holds none. Never throws.
    T* contains(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = data.find(name);
        return found == data.end() ? nullptr : found->second;
    }

    // The stored object; throws when the name holds none.
    T& get(const std::string& name) const {
        T* object = contains(name);
        if (object == nullptr) {
            ORVEK_THROW("\"" + name + "\" does not exist.");
        }
        return *object;
    }

protected:
    mutable std::mutex mutex;
    boost::unordered_map<std::string, T*, boost::hash<std::string>> data;
};

} // namespace orvek::core
