#pragma once

#include <map>
#include <set>

namespace tarsune::world {

// Orders entities of an ID-indexed table (players, territories, cities,
// units, operations, events) by their ID, so that every walk over a set or
// map of them is the same on every run and machine; pointer order is not.
struct LessByID {
    template <typename T>
    bool operator()(const T* a, const T* b) const {
        return a->getID() < b->getID();
    }
};

// Orders content definitions (technologies, buildings, advancements,
// features, unit types ...) by name, byte-wise, for the same reason.
struct LessByDefinitionName {
    template <typename T>
    bool operator()(const T* a, const T* b) const {
        return a->getName() < b->getName();
    }
};

template <typename T>
using SetByID = std::set<T*, LessByID>;
template <typename T>
using SetByName = std::set<T*, LessByDefinitionName>;
template <typename T, typename V>
using MapByName = std::map<T*, V, LessByDefinitionName>;

} // namespace tarsune::world
