#pragma once

#include <string>

namespace orvek::network::tcp {
class Client;
}

namespace tarsune::client::gui {

// A saved game on its way to the game server: read whole and checked once,
// when the player chooses it, and sent later exactly as it was then.
class SavedGameLoader {
public:
    // Reads the file and checks that it begins as a saved game; what follows
    // the header is the server's to judge. False, with the refusal, for a
    // file that cannot be opened, is no regular file (a named pipe would
    // block the read for ever), is no gzip file, is damaged, cut off or
    // empty, uncompresses beyond what one message to the game server can
    // carry, or does not begin as a saved game. Whatever was pending before
    // is forgotten either way.
    bool read(const std::string& path);
    // Why the last read refused its file.
    const std::string& getRefusal() const { return refusal; }

    bool isPending() const { return !path.empty(); }
    // The pending file's path; empty when none is pending.
    const std::string& getPath() const { return path; }

    // Forgets the pending game, which is sent nowhere.
    void clear();

    // Sends the pending game to connection 0 of the client, as LOAD_IN_LOBBY
    // for the lobby or else as WORLD, and forgets it.
    void send(orvek::network::tcp::Client& client, bool toLobby);

private:
    std::string path;
    // The uncompressed contents of the pending file.
    std::string contents;
    std::string refusal;
};

} // namespace tarsune::client::gui
