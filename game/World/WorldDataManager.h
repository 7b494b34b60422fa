#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/Core/ResourceManager.h"

namespace tarsune::world {

// A registry of content definitions of one type, filled from a folder of
// ".xml" files; each definition is stored under its file's path below the
// folder, without the extension.
template <typename T>
class WorldDataManager : public orvek::core::ResourceManager<T> {
public:
    explicit WorldDataManager(orvek::core::ResourceFactory<T>* factory) : orvek::core::ResourceManager<T>(factory) {
        this->addExtension(".xml");
    }
    ~WorldDataManager() override = default;

    // Every definition, ordered by name, so that walking them gives the same
    // result on every run and machine.
    std::vector<T*> getAll() const {
        std::vector<T*> all;
        {
            std::lock_guard<std::mutex> lock(orvek::core::DataManager<T>::mutex);
            all.reserve(this->data.size());
            for (const auto& entry : this->data) {
                all.push_back(entry.second);
            }
        }
        std::sort(all.begin(), all.end(), [](const T* a, const T* b) { return a->getName() < b->getName(); });
        return all;
    }

    std::size_t getCount() const {
        std::lock_guard<std::mutex> lock(orvek::core::DataManager<T>::mutex);
        return this->data.size();
    }
};

} // namespace tarsune::world
