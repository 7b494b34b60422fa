/*
 * Keeps released IDs on a stack that is emptied before the counter moves on.
 */
#include "engine/Core/IdentifierManager.h"

#include "engine/Core/LexicalCast.h"

namespace orvek::core {

unsigned int IdentifierManager::generateID() {
    if (releasedIDs.empty()) {
        return nextID++;
    }
    const unsigned int id = releasedIDs.back();
    releasedIDs.pop_back();
    return id;
}

std::string IdentifierManager::generateIDString() { return toString(generateID()); }

// Release an ID once only: a second entry would give it to two holders.
void IdentifierManager::releaseID(unsigned int id) { releasedIDs.push_back(id); }

void IdentifierManager::releaseIDString(const std::string& id) { releaseID(toUnsignedInt(id, 10)); }

} // namespace orvek::core
