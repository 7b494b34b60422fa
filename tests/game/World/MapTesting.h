/*
 * Writes a small data set to disk, loads it into two worlds and records what the second one
 * announces. A test calls loadWorlds first, because the mirror stays null until then. Both worlds
 * read the same files, so differences between them come from what the test does afterwards. The
 * helpers then read a packet as plain bytes, find a tile by its coordinates in either world and
 * count messages by type.
 */
#pragma once

// A loaded server world and a client mirror of it over the same small data
// set, with a map of a chosen size.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "engine/Core/Packet.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldGenerator.h"
#include "game/World/WorldParameters.h"
#include "tests/game/World/WorldTesting.h"

namespace tarsune::testing {

using Bytes = std::vector<unsigned char>;

// The bytes a packet holds.
inline Bytes bytesOf(const orvek::core::Packet& packet) {
    // Copies the bytes, so the result stays valid after the packet changes or goes away.
    return Bytes(packet.getData().begin(), packet.getData().end());
}

// Records the world messages it receives, with their data.
class MessageLog : public orvek::core::Messenger {
public:
    // The two lists grow together, so entry i of one belongs to entry i of the other. The data
    // pointers are kept as they came and are not owned: reading through one needs the object
    // behind it to be still alive.
    void onMessage(const orvek::core::Message& message) override {
        types.push_back(message.getType());
        data.push_back(message.getData());
    }
    // Both lists must be emptied together, or their entries would no longer match.
    void clear() {
        types.clear();
        data.clear();
    }
    std::size_t count(unsigned int type) const {
        std::size_t result = 0;
        for (unsigned int t : types) {
            result += t == type ? 1 : 0;
        }
        return result;
    }
    std::vector<unsigned int> types;
    std::vector<void*> data;
};

class MapTest : public WorldFolderTest {
protected:
    // The medium map size is the default of the parameters.
    void loadWorlds(const std::string& mediumDimension) {
        // The files have to be written before either world loads, as both loads read this folder.
        writeDefaultParts();
        writeGame("Features/Grassland.xml", "<feature type=\"Terrain\"/>");
        writeGame("Features/Forest.xml", "<feature type=\"Ecoregion\" obstructsSight=\"true\"/>");
        writeGame("Features/Crater.xml", "<feature type=\"Effect\"/>");
        writeGame("Features/Pollution.xml", "<feature type=\"Effect\"/>");
        writeGame("Technologies/Optics.xml", "<technology category=\"Physics\" reward=\"Unit\" tier=\"1\"/>");
        writeGame("Technologies/Genetics.xml", "<technology category=\"Biology\" reward=\"Unit\" tier=\"1\"/>");
        writeGame("Advancements/Zeal.xml", "<advancement/>");
        writeGame("Advancements/Calm.xml", "<advancement/>");
        writeGame("Factions/Pilgrims.xml", "<faction color=\"Red\"/>");
        writeGame("Units/Wolf.xml", unitText("Tank", ""));
        // The dimension is two numbers in one string, such as "12 10". Just the medium entry comes
        // from the caller; the other sizes are fixed.
        write(gameData() / "World" / "WorldParameters.xml",
              "<worldParameters><size><tiny dimension=\"8 6\"/><small dimension=\"10 8\"/>"
              "<medium dimension=\"" +
                  mediumDimension +
                  "\"/><large dimension=\"14 12\"/><huge dimension=\"16 14\"/></size>"
                  "</worldParameters>");
        makeWorld(true);
        load();
        mirror = std::make_unique<tarsune::world::World>(*language, false);
        WorldLoader loader(*mirror);
        loader.load(tarsune::core::Data::DIRECTORY);
        // The log is attached after the mirror has loaded, so it holds nothing from the loading
        // itself.
        mirror->addReceiver(&log);
    }

    // The mirror goes first, while the log it reports to still exists; as a member declared later,
    // the log would otherwise be destroyed before it. Resetting is harmless if loadWorlds was not
    // called.
    void TearDown() override {
        mirror.reset();
        WorldFolderTest::TearDown();
    }

    // Takes the world as a parameter so that the same coordinates can be looked up on both sides
    // and compared.
    tarsune::world::Territory& tile(tarsune::world::World& in, int x, int y) {
        return in.getTerritoryManager().getByCoordinates(
            orvek::core::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f));
    }

    std::unique_ptr<tarsune::world::World> mirror;
    MessageLog log;
};

} // namespace tarsune::testing
