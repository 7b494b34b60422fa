#include "game/Client/GUI/SavedGameLoader.h"

#include <unistd.h>
#include <zlib.h>

#include <exception>
#include <string>

#include "engine/Core/Packet.h"
#include "engine/Core/RegularFile.h"
#include "engine/Network/TCP/Client.h"
#include "engine/Network/TCP/Utilities.h"
#include "game/Client/GUI/ServerCommand.h"
#include "game/Core/Command.h"
#include "game/World/SaveGameHeader.h"
#include "game/World/SavedGames.h"

namespace tarsune::client::gui {

namespace {

// The most bytes a saved game may uncompress to: what one message to the
// game server can carry. A larger one would close the connection, and with
// it the game it was loaded into.
constexpr std::size_t MAX_SAVED_GAME_SIZE = orvek::network::tcp::Utilities::MAXPAYLOADSIZE;
constexpr unsigned int READ_BLOCK = 16384;

// The whole uncompressed contents of a gzip file; else false and why: the
// file cannot be opened, is no gzip stream, is damaged or cut off, is empty,
// or uncompresses beyond the bound.
bool readGzip(const std::string& path, std::string& contents, std::string& refusal) {
    refusal = "it is no gzip file, or a damaged one";
    const int fd = orvek::core::RegularFile::open(path);
    if (fd < 0) {
        return false;
    }
    gzFile file = gzdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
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
            if (bytes.size() > MAX_SAVED_GAME_SIZE) {
                good = false;
                refusal = "it uncompresses to more than " + std::to_string(MAX_SAVED_GAME_SIZE) +
                          " bytes, more than the connection to the game server can carry";
            }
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
        refusal.clear();
    }
    return good;
}

} // namespace

void SavedGameLoader::clear() {
    path.clear();
    contents.clear();
}

bool SavedGameLoader::read(const std::string& file) {
    clear();
    refusal.clear();
    std::string bytes;
    if (!readGzip(file, bytes, refusal)) {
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
    clear();
    ServerCommand::send(client, toLobby ? tarsune::core::Command::LOAD_IN_LOBBY : tarsune::core::Command::WORLD,
                        packet);
}

} // namespace tarsune::client::gui
