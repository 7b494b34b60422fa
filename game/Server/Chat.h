#pragma once

#include <string>

#include "game/Core/ChatText.h"
#include "game/Server/ChatRate.h"

namespace orvek::network {
class NetworkMessage;
}

namespace tarsune::server {

struct Client;
class Session;

// Chat lines (CHAT) to everyone or to one player, and chat commands
// (CHAT_COMMAND) for the world's debug commands on a development server.
//
// A line goes out as the sender's player ID, the addressee (-1 for
// everyone) and the text: to every joined client, or only to the sender and
// the addressee's client. Each player's lines are held to a rate
// (ChatRate) kept by the player's name and address, or by its seat in a
// running game, whatever its connection, and the lines of another host's
// players together to a rate of the host's (FloodGuard):
// the lines beyond it are dropped with an announcement ("ChatTooFast") to the
// sender, and a sender who keeps on gets SERVER_INFO "ChatFlood" and is
// closed. The rate is measured on the server's clock, the time its loop
// hands to update. Chat commands run only for the admin of a server
// started with "--development" and only in a running game:
//   "/add Category name" hands the sender's player a technology, unit or
//   operation ("Technology", "Unit", "Operation"; the name may be "all"),
//   "/print keyword" prints "playerResources" or "technologies".
// Anything else is refused with an announcement to the sender alone.
class Chat {
public:
    // The most characters a chat line may hold (the client's input line holds
    // as many, and the client shows no more).
    static constexpr unsigned int TEXT_MAX = tarsune::core::ChatText::TEXT_MAX;

    explicit Chat(Session& session);
    ~Chat();
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    // CHAT and CHAT_COMMAND in any phase; false for any other command.
    bool handle(Client& client, orvek::network::NetworkMessage& message);

    // The characters of a UTF-8 text (bytes that do not continue a character).
    static unsigned int countCharacters(const std::string& text);

    // The server's clock runs on by the milliseconds; the chat's rate is
    // measured on it.
    void update(unsigned int milliseconds) { clock += milliseconds; }

    // Whether the player of the name at the address was closed for flooding
    // the chat a short while ago (and may not join again yet).
    bool isBarred(const std::string& address, const std::string& name) const;
    // Whether the player of a running game's seat was closed for flooding
    // the chat a short while ago (and may not take the seat back yet).
    bool isSeatBarred(unsigned int player) const;

private:
    void chat(Client& client, orvek::network::NetworkMessage& message);
    void command(Client& client, orvek::network::NetworkMessage& message);
    // Reads the rest of the payload as one bounded text; false, refused, otherwise.
    bool readLine(Client& client, unsigned short command, orvek::network::NetworkMessage& message,
                  std::string& text);

    // Whether the client's line may go out; drops it (and closes a flooding
    // client) otherwise.
    bool admit(Client& client);
    // The key of the client's rate: its seat in a running game, so that a
    // seat taken back under another name keeps its count; else its name and
    // address.
    std::string keyOf(const Client& client) const;
    static std::string seatKey(unsigned int player);

    Session& session;
    ChatRate rate;
    // Milliseconds the server has run.
    unsigned int clock = 0;
};

} // namespace tarsune::server
