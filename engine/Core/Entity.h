#pragma once

namespace orvek::core {

// Anything kept in an ID-indexed entity table. The ID 4294967295 (-1) means
// that none has been assigned yet; the table then gives the entity the index
// of the slot where it stores it. Entities are deleted through their most
// derived type or another polymorphic base.
class Entity {
public:
    explicit Entity(unsigned int id);

    unsigned int getID() const { return ID; }
    void setID(unsigned int id) { ID = id; }

private:
    unsigned int ID;
};

} // namespace orvek::core
