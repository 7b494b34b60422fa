#include "game/Client/GUI/SavedGameLoader.h"

#include <zlib.h>

#include <exception>

#include "engine/Core/Packet.h"
#include "engine/Network/TCP/Client.h"
#include "game/Network/Command.h"
#include "game/World/SaveGameHeader.h"
#include "game/World/SavedGames.h"

namespace tarsune::client::gui {

namespace {

// The most bytes a saved game may uncompress to: far above the largest world.
constexpr std::size_t MAX_SAVED_GAME_SIZE = 256u * 1024u * 1024u;
constexpr unsigned int READ_BLOCK = 16384;

// The whole uncompressed contents of a gzip file, or false when the file
// cannot be opened, is no gzip stream, is damaged or cut off, is empty or
// uncompresses beyond the bound.
bool readGzip(const std::string& path, std::string& contents) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bool good = gzdirect(file) == 0;
    std::string bytes;
    char block[READ_BLOCK];
    while (good) {
        const int read = gzread(file, block, READ_BLOCK);
        if (read < 0) {
            good = false;
        } else if (read == 0) {
            break;
        } else {
            bytes.append(block, static_cast<std::size_t>(read));
            good = bytes.size() <= MAX_SAVED_GAME_SIZE;
        }
    }
    if (good) {
        int error = Z_OK;
        gzerror(file, &error);
        good = error == Z_OK && !bytes.empty();
    }
    gzclose(file);
    if (good) {
        contents.swap(bytes);
    }
    return good;
}

} // namespace

bool SavedGameLoader::read(const std::string& file) {
    path.clear();
    contents.clear();
    refusal.clear();
    std::string bytes;
    if (!readGzip(file, bytes)) {
        refusal = "it is no gzip file, or a damaged one";
        return false;
    }
    // A file that does not even begin as a saved game never leaves the client.
    try {
        tarsune::world::SaveGameHeader header;
        tarsune::world::SavedGames::describe(bytes, file, header, nullptr);
    } catch (const std::exception& error) {
        refusal = error.what();
        return false;
    }
    path = file;
    contents.swap(bytes);
    return true;
}

void SavedGameLoader::send(orvek::network::tcp::Client& client, bool toLobby) {
    const orvek::core::Packet packet(contents);
    path.clear();
    contents.clear();
    client.addMessage(toLobby ? tarsune::network::Command::LOAD_IN_LOBBY : tarsune::network::Command::WORLD, packet,
                      0);
}

} // namespace tarsune::client::gui
