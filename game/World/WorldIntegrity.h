#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/World/RecordContext.h"

namespace tarsune::world {

class World;

// Whether a whole world read from a stream (a saved game the server loads,
// the world a client is sent) holds together, before anything runs on it.
// The readers of the records note what the applied world no longer shows:
// an entity that two records of one pass describe (the second would
// silently replace the first), and IDs that the records name but do not
// look up themselves. check then looks at the world those records made.
class WorldIntegrity {
public:
    // Notes an entity record of the stream (the remove and partial passes
    // are not counted).
    void noteRecord(RecordContext::Kind kind, unsigned int id, unsigned int pass);
    // Notes an ID that the record being read names, for check to look up in
    // the applied world; what says what it is ("city", "home tile").
    void noteReference(RecordContext::Kind kind, unsigned int id, const char* what);

    // The first fault found, as a sentence; empty when the world holds
    // together: a turn no later than the last one, every ID once, every tile of
    // the map and no other (or no tiles at all, before a map is made), every
    // reference to an entity that exists,
    // every city with its owner and on a tile of its own that names it,
    // every unit with its owner and a tile, no unit carried by itself or
    // in a ring of transports, each transport and its freight naming each
    // other, and each headquarters one of its player's cities.
    std::optional<std::string> check(const World& world) const;

private:
    struct Reference {
        RecordContext::Kind from;
        unsigned int fromID;
        RecordContext::Kind kind;
        unsigned int id;
        const char* what;
    };

    // Per kind, by ID, the sections (values, references, links) of the
    // records seen, a bit each: a table that grows by doubling, so that a
    // load allocates a few times, not once a record.
    std::vector<unsigned char> seen[RecordContext::KINDS];
    std::optional<std::string> duplicate;
    RecordContext::Kind currentKind = RecordContext::KINDS;
    unsigned int currentID = 0;
    std::vector<Reference> references;
};

} // namespace tarsune::world
