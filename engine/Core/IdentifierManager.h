#pragma once

#include <string>
#include <vector>

namespace orvek::core {

// Hands out IDs counting up from 1, reusing released IDs first (the most
// recently released first). Not locked: callers sharing one serialize calls.
class IdentifierManager {
public:
    IdentifierManager() = default;

    unsigned int generateID();
    std::string generateIDString();
    void releaseID(unsigned int id);
    // Throws orvek::core::Exception when the text is not a decimal number.
    void releaseIDString(const std::string& id);

private:
    unsigned int nextID = 1;
    std::vector<unsigned int> releasedIDs;
};

} // namespace orvek::core
