#include "game/World/SavedGames.h"

#include <filesystem>

#include "engine/Core/Compressor.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Packet.h"
#include "engine/Core/Project.h"
#include "game/World/SaveGameHeader.h"
#include "game/World/Serializer.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

const std::string SavedGames::EXTENSION = ".TarsuneSave";

namespace {

[[noreturn]] void invalid(const std::string& name) {
    ORVEK_THROW("Invalid save game: \"" + name + "\".");
}

std::string nameOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

} // namespace

std::string SavedGames::getPath(const std::string& directory, const std::string& name) {
    bool safe = !name.empty() && name.find("..") == std::string::npos;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) {
            safe = false;
        }
    }
    if (!safe) {
        ORVEK_THROW("Invalid save game name: \"" + name + "\".");
    }
    return directory + name + EXTENSION;
}

std::string SavedGames::getDirectory() {
    return orvek::core::Project::getUserDataPath() + "SavedGames/";
}

std::string SavedGames::getSinglePlayerDirectory() {
    return getDirectory() + "SinglePlayer/";
}

std::string SavedGames::getMultiplayerDirectory() {
    return getDirectory() + "Multiplayer/";
}

void SavedGames::write(const World& world, const std::string& saveData, const std::string& path) {
    orvek::core::Packet packet;
    world.getSerializer().serializeSaveGameHeader(packet);
    packet.getData() += saveData;
    // The compressor writes beside the target and moves the file over it
    // once complete: a failed save never costs the game saved there before.
    orvek::core::Compressor().compressData(packet.getData(), path, -1);
}

std::string SavedGames::read(const std::string& path) {
    orvek::core::Compressor compressor;
    std::string content = compressor.uncompressFile(path);
    // The bytes before a damaged spot are no game to play on: a flipped bit
    // that the gzip check caught reads as a plausible, wrong number.
    if (!compressor.getDamage().empty()) {
        ORVEK_THROW("Invalid save game: \"" + nameOf(path) + "\": the file is damaged (" + compressor.getDamage() +
                    ").");
    }
    if (content.empty() || static_cast<unsigned char>(content[0]) != Serializer::ObjectID::SAVE_GAME_HEADER) {
        invalid(nameOf(path));
    }
    return content;
}

void SavedGames::load(World& world, const std::string& path) {
    const std::string name = nameOf(path);
    // A file that is no saved game at all is refused before the world is
    // touched.
    orvek::core::Packet packet(read(path));
    try {
        world.load(packet);
    } catch (const std::exception& error) {
        ORVEK_THROW("Invalid save game: \"" + name + "\": " + error.what());
    }
}

bool SavedGames::describe(const std::string& content, const std::string& name, SaveGameHeader& header,
                          WorldParameters* parameters) {
    orvek::core::Packet packet(content);
    unsigned char kind = 0;
    packet >> kind;
    if (!packet.isGood() || kind != Serializer::ObjectID::SAVE_GAME_HEADER) {
        invalid(name);
    }
    header.deserialize(packet, Serializer::Pass::FULL);
    if (!tarsune::core::Version::isCompatible(header.getVersion())) {
        return false;
    }
    if (parameters != nullptr) {
        packet >> kind;
        if (!packet.isGood() || kind != Serializer::ObjectID::WORLD_PARAMETERS) {
            invalid(name);
        }
        parameters->deserialize(packet, Serializer::Pass::FULL);
    }
    return true;
}

} // namespace tarsune::world
