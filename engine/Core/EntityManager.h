#pragma once

#include <vector>

#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"

namespace orvek::core {

// A table of owned entities indexed by entity ID: slot i holds the entity whose
// ID is i, or null. An entity without an ID (-1) takes the lowest empty slot;
// a removed entity leaves an empty slot that every walk skips. No lock.
// T derives from orvek::core::Entity (getID, setID).
template <typename T>
class EntityManager {
public:
    EntityManager() = default;
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    virtual ~EntityManager() { deleteAll(true); }

    // Stores the entity and takes it over. An entity whose ID slot is taken is
    // refused with a warning and stays the caller's.
    void add(T* entity) {
        const unsigned int id = entity->getID();
        if (id == static_cast<unsigned int>(-1)) {
            for (unsigned int i = 0; i < entities.size(); ++i) {
                if (entities[i] == nullptr) {
                    entity->setID(i);
                    entities[i] = entity;
                    return;
                }
            }
            entity->setID(static_cast<unsigned int>(entities.size()));
            entities.push_back(entity);
            return;
        }
        if (id >= entities.size()) {
            entities.resize(static_cast<std::size_t>(id) + 1, nullptr);
        }
        if (entities[id] != nullptr) {
            ORVEK_WARNING("Entity with ID " + toString(id) + " already exists. Doing nothing.");
            return;
        }
        entities[id] = entity;
    }

    // The entity in the ID's slot; throws when there is none.
    T& get(unsigned int id) const {
        T* entity = contains(id);
        if (entity == nullptr) {
            ORVEK_THROW("Entity with ID " + toString(id) + " does not exist.");
        }
        return *entity;
    }

    // The entity in the ID's slot, or null. Never throws.
    T* contains(unsigned int id) const { return id < entities.size() ? entities[id] : nullptr; }

    // Empties the ID's slot, deleting its entity when asked; the number of
    // slots stays the same.
    void remove(unsigned int id, bool deleteEntity) {
        T* entity = contains(id);
        if (entity == nullptr) {
            return;
        }
        entities[id] = nullptr;
        if (deleteEntity) {
            delete entity;
        }
    }

    // Makes the table exactly that many slots long. Entities in dropped slots
    // are deleted, since the table owns them.
    void resize(unsigned int count) {
        for (std::size_t i = count; i < entities.size(); ++i) {
            delete entities[i];
        }
        entities.resize(count, nullptr);
    }

    // Removes every slot, deleting the entities first in ascending ID order
    // when asked.
    void deleteAll(bool deleteEntities) {
        if (deleteEntities) {
            for (T* entity : entities) {
                delete entity;
            }
        }
        entities.clear();
    }

protected:
    std::vector<T*> entities;
};

} // namespace orvek::core
