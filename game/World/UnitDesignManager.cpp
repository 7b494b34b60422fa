/*
 * Fills a player's table of unit designs from two folders, and writes it to or replaces it from a
 * packet. Reading happens in two stages: read builds a separate list and throws on bad data, then
 * apply swaps that list into the manager. The packet carries a count followed by the designs, so
 * serialize and read must agree on the passes, the count's width and the order.
 */
#include "game/World/UnitDesignManager.h"

#include "engine/Core/CPU.h"
#include "engine/Core/Exception.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Packet.h"
#include "game/Core/Data.h"
#include "game/World/Player.h"
#include "game/World/Sorter.h"
#include "game/World/UnitDesignFactory.h"
#include "game/World/World.h"

template class orvek::core::ResourceManager<tarsune::world::UnitDesign>;

namespace tarsune::world {

namespace {

// A design record is five texts, each at least its terminating NUL.
constexpr std::size_t DESIGN_RECORD_MIN = 5;

} // namespace

UnitDesignManager::UnitDesignManager(Player& player, UnitDesignFactory& factory)
    : WorldDataManager<UnitDesign>(&factory), player(player) {
    const std::string directory = tarsune::core::Data::DIRECTORY + "World/" + UnitDesign::DIRECTORY;
    const unsigned int threads = orvek::core::CPU::getHardwareConcurrency();
    // The user's folder has to be loaded first, because the first file of a name wins; with the
    // two calls swapped, a user's version of a shipped design would be ignored.
    setFromDirectory(tarsune::core::Data::getUserDirectory(directory), threads);
    setFromDirectory(directory, threads);
}

UnitDesignManager::~UnitDesignManager() = default;

void UnitDesignManager::serialize(orvek::core::Packet& packet, unsigned int pass) {
    // read skips the same passes, so neither side leaves a count in the stream that the other does
    // not expect.
    if (pass != 1 && pass != 2) {
        return;
    }
    const std::vector<UnitDesign*> designs = getAll();
    // Tested before the first write, so a refusal leaves the packet untouched and the cast to 16
    // bits cannot cut the number.
    if (designs.size() > DESIGNS_MAX) {
        ORVEK_THROW("A unit design record holds at most " + orvek::core::toString(DESIGNS_MAX) + " designs, not " +
                    orvek::core::toString(designs.size()) + ".");
    }
    packet << static_cast<unsigned short>(designs.size());
    for (UnitDesign* design : designs) {
        design->serialize(packet, pass);
    }
}

UnitDesignManager::Designs UnitDesignManager::read(World& world, orvek::core::Packet& packet, unsigned int pass) {
    Designs designs;
    if (pass != 1 && pass != 2) {
        return designs;
    }
    unsigned short count = 0;
    packet >> count;
    if (!packet.isGood()) {
        ORVEK_THROW("Unit design record ends before its count.");
    }
    if (count > DESIGNS_MAX) {
        ORVEK_THROW("Unit design record holds " + orvek::core::toString(count) + " designs; a player has at most " +
                    orvek::core::toString(DESIGNS_MAX) + ".");
    }
    // A cheap plausibility test before memory is reserved: 300 designs need at least 300 * 5 =
    // 1500 bytes, so with 1499 left the count is refused.
    if (static_cast<std::size_t>(count) * DESIGN_RECORD_MIN > packet.getRemaining()) {
        ORVEK_THROW("Unit design record announces " + orvek::core::toString(count) + " designs in " +
                    orvek::core::toString(packet.getRemaining()) + " bytes.");
    }
    designs.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Owned by a unique_ptr from the start, so a throw halfway frees this design and those
        // already in the list.
        auto design = std::make_unique<UnitDesign>(world);
        try {
            design->deserialize(packet, pass);
        } catch (const std::exception& error) {
            // The index added to the message counts from 0.
            ORVEK_THROW("Unit design " + orvek::core::toString(i) + ": " + error.what());
        }
        designs.push_back(std::move(design));
    }
    return designs;
}

void UnitDesignManager::apply(Designs designs) {
    // The old designs go before the new ones are set, so names missing from the record do not
    // survive. The loop's release gives up the list's ownership, and the manager holds the designs
    // from then on.
    clear(true);
    for (auto& design : designs) {
        set(design.release());
    }
    World& world = player.getWorld();
    if (world.hasController() && player.isController()) {
        world.getSorter().sortUnitDesigns();
    }
}

void UnitDesignManager::deserialize(orvek::core::Packet& packet, unsigned int pass) {
    if (pass != 1 && pass != 2) {
        return;
    }
    // read finishes before apply starts, so an exception from it comes before anything is cleared.
    apply(read(player.getWorld(), packet, pass));
}

} // namespace tarsune::world
