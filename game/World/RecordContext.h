#pragma once

#include <map>
#include <string>

#include "engine/Core/Vector.h"

namespace tarsune::world {

class World;
class WorldIntegrity;

// What the readers of world-state records check against while a packet is
// read before anything of it is applied: the world's tables as they will be
// once the records read so far are applied (entities that earlier records
// create or remove), the map size and the version of the stream.
class RecordContext {
public:
    enum Kind { PLAYER, TERRITORY, CITY, UNIT, OPERATION, EVENT, KINDS };

    explicit RecordContext(World& world);

    World& getWorld() const { return world; }
    // Whether the table of the kind holds the ID once the earlier records apply.
    bool has(Kind kind, unsigned int id) const;
    void setPresent(Kind kind, unsigned int id, bool present);

    // The check of a whole world that the records of the packet make, which
    // the readers tell what it looks at once everything is applied; none
    // for the records of a running game.
    void setIntegrity(WorldIntegrity* value) { integrity = value; }
    // An entity record of the kind and ID is being read with the pass.
    void noteRecord(Kind kind, unsigned int id, unsigned int pass);
    // The record being read names the entity, which is looked up once the
    // whole world is applied.
    void noteReference(Kind kind, unsigned int id, const char* what) const;

    const orvek::core::Vector& getDimension() const { return dimension; }
    void setDimension(const orvek::core::Vector& value) { dimension = value; }
    // The version number of the stream, empty before a saved-game header.
    const std::string& getVersion() const { return version; }
    void setVersion(const std::string& value) { version = value; }

private:
    World& world;
    std::map<unsigned int, bool> changes[KINDS];
    orvek::core::Vector dimension;
    std::string version;
    WorldIntegrity* integrity = nullptr;
};

} // namespace tarsune::world
