#pragma once

#include <string>

#include "engine/Core/Serializable.h"
#include "game/Core/Version.h"

namespace tarsune::world {

class World;

// What a saved game says of itself before the world it holds: the program
// version that wrote it and the faction of the player who saved it. Written as
// the four version texts, then the faction's name.
class SaveGameHeader : public orvek::core::Serializable {
public:
    // Every text empty.
    SaveGameHeader();
    // This program's version and the faction of the world's controlled
    // player; throws when the world has no controlled player.
    explicit SaveGameHeader(const World& world);
    ~SaveGameHeader() override;

    // The pass is ignored. A header that ends early throws and leaves this
    // header as it was.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;

    const tarsune::core::Version& getVersion() const { return version; }
    const std::string& getPlayerFaction() const { return playerFaction; }

private:
    std::string playerFaction;
    tarsune::core::Version version;
};

} // namespace tarsune::world
