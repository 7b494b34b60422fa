#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Serializable.h"
#include "game/World/UnitDesign.h"
#include "game/World/WorldDataManager.h"

extern template class orvek::core::ResourceManager<tarsune::world::UnitDesign>;

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class Player;
class UnitDesignFactory;

// The unit designs of one player, keyed by design name. It starts with the
// design files of the user's folder and of the game's folder; a record of the
// world-state stream then replaces its whole content.
class UnitDesignManager : public WorldDataManager<UnitDesign>, public orvek::core::Serializable {
public:
    // The designs of one record body, read and checked before the manager
    // changes.
    using Designs = std::vector<std::unique_ptr<UnitDesign>>;

    // The most designs a player holds: the data set ships a dozen, and a
    // player who makes a few a turn for a long game stays far below. The
    // record's count field itself is 16 bits wide.
    static constexpr std::size_t DESIGNS_MAX = 500;

    // Loads "World/UnitDesigns/" of the user's copy of the game data, then
    // of the game data itself; a file whose name the user's folder already
    // gave is not read again.
    UnitDesignManager(Player& player, UnitDesignFactory& factory);
    ~UnitDesignManager() override;

    Player* getPlayer() const { return &player; }
    void setBestAmorType() const {}

    // The record body for passes 1 and 2: a 16-bit count and every design's
    // record, in name order. Throws orvek::core::Exception, writing nothing,
    // for more designs than the count can carry.
    void serialize(orvek::core::Packet& packet, unsigned int pass) override;
    // Replaces every design by those of a record body (passes 1 and 2; other
    // passes read nothing). A body that is short or names a part that does
    // not exist throws orvek::core::Exception and leaves the manager and the
    // sorted design list as they were.
    void deserialize(orvek::core::Packet& packet, unsigned int pass) override;

    // Reads a record body without changing anything; throws as deserialize,
    // and for a count above DESIGNS_MAX before any design is read.
    static Designs read(World& world, orvek::core::Packet& packet, unsigned int pass);
    // Replaces every design by the ones read; a later design of the same
    // name replaces an earlier one. The controlling player's list is sorted
    // again.
    void apply(Designs designs);

private:
    Player& player;
};

} // namespace tarsune::world
