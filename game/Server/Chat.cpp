/*
 * Takes chat lines and chat commands from clients, checks them and passes them on through the
 * Session. A line is read, held to the sender's rate, checked for its addressee and then sent; a
 * command is read, checked for rights and phase, and then run on the world. Failures end in a
 * refusal or an announcement to the sender, and flooding ends the connection. The rate runs on the
 * clock that update advances, so without those calls no sender would regain the right to speak.
 */
#include "game/Server/Chat.h"

#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Packet.h"
#include "engine/Network/NetworkMessage.h"
#include "engine/Network/TCP/Server.h"
#include "game/Core/Command.h"
#include "game/Server/Client.h"
#include "game/Server/FloodGuard.h"
#include "game/Server/Session.h"
#include "game/World/Player.h"
#include "game/World/PlayerManager.h"
#include "game/World/World.h"

namespace tarsune::server {

using tarsune::core::Command;

Chat::Chat(Session& session) : session(session) {}

Chat::~Chat() = default;

// True means that the command was one of chat's, not that it was carried out. The client may have
// been closed for flooding by the time this returns.
bool Chat::handle(Client& client, orvek::network::NetworkMessage& message) {
    if (message.getCommand() == Command::CHAT) {
        chat(client, message);
        return true;
    }
    if (message.getCommand() == Command::CHAT_COMMAND) {
        command(client, message);
        return true;
    }
    return false;
}

bool Chat::isBarred(const std::string& address, const std::string& name) const {
    return rate.isBarred(ChatRate::keyOf(address, name), clock);
}

bool Chat::isSeatBarred(unsigned int player) const {
    return rate.isBarred(seatKey(player), clock);
}

std::string Chat::seatKey(unsigned int player) {
    // Seat keys and name keys share one ChatRate; "seat" stands where a name key has its address,
    // which keeps the two kinds apart. Player 3 has the key "seat\n3".
    return "seat\n" + orvek::core::toString(player);
}

std::string Chat::keyOf(const Client& client) const {
    // The key changes when the game starts, so drops and bars gathered under a name before it do
    // not carry over to the seat.
    if (session.getPhase() == Session::Phase::GAME && client.player >= 0) {
        return seatKey(static_cast<unsigned int>(client.player));
    }
    return ChatRate::keyOf(session.getTCP().getRemoteAddress(client.connection), client.name);
}

bool Chat::admit(Client& client) {
    // The player's own rate is asked first, and the host's only for a line that passed it. A line
    // stopped by the host's rate has therefore already used up one of the player's own.
    ChatRate::Verdict verdict = rate.take(keyOf(client), clock);
    if (verdict == ChatRate::Verdict::SEND) {
        verdict = session.getFloodGuard().takeChat(client);
    }
    switch (verdict) {
    case ChatRate::Verdict::SEND:
        return true;
    case ChatRate::Verdict::DROP_AND_TELL:
        session.refuse(client, Command::CHAT, "more lines than the chat's rate; dropped.");
        session.announce(client, "ChatTooFast");
        return false;
    case ChatRate::Verdict::DROP:
        return false;
    case ChatRate::Verdict::CLOSE:
        ORVEK_WARNING("Connection " + orvek::core::toString(client.connection) + " (\"" + client.name +
                      "\") floods the chat; closing it.");
        // The reason is sent and the flood recorded while the connection still stands; close comes
        // last.
        session.sendServerInfo(client, "ChatFlood");
        session.getFloodGuard().flooded(client);
        session.close(client.connection);
        return false;
    }
    return false;
}

unsigned int Chat::countCharacters(const std::string& text) { return tarsune::core::ChatText::countCharacters(text); }

bool Chat::readLine(Client& client, unsigned short command, orvek::network::NetworkMessage& message,
                    std::string& text) {
    message >> text;
    // The text must be the last thing in the payload, so leftover bytes are refused as well. This
    // is also the only check that follows chat's reading of the addressee.
    if (!message.isGood() || message.getRemaining() != 0) {
        session.refuse(client, command, "malformed payload.");
        return false;
    }
    if (countCharacters(text) > TEXT_MAX) {
        session.refuse(client, command, "the line is longer than " + orvek::core::toString(TEXT_MAX) + " characters.");
        return false;
    }
    if (tarsune::core::ChatText::hasControlCharacters(text)) {
        session.refuse(client, command, "the line holds a control character.");
        return false;
    }
    return true;
}

void Chat::chat(Client& client, orvek::network::NetworkMessage& message) {
    signed char addressee = 0;
    message >> addressee;
    std::string text;
    if (!readLine(client, Command::CHAT, message, text)) {
        return;
    }
    if (text.empty()) {
        session.refuse(client, Command::CHAT, "an empty line.");
        return;
    }
    // Malformed and empty lines were refused above and cost nothing of the rate. A line to a
    // player who does not exist does count, as the addressee is checked only afterwards.
    if (!admit(client)) {
        return;
    }
    // -1 addresses everyone and passes; -2 and below are refused before the cast could turn them
    // into huge player IDs.
    if (addressee < -1 || (addressee >= 0 && session.getWorld().getPlayerManager().contains(
                                                 static_cast<unsigned int>(addressee)) == nullptr)) {
        session.refuse(client, Command::CHAT,
                       "player " + orvek::core::toString(static_cast<int>(addressee)) + " does not exist.");
        return;
    }
    orvek::core::Packet line;
    // The sender's ID comes from the server's own record of the client, never from the message, so
    // a client cannot speak as another player.
    line << static_cast<signed char>(client.player) << addressee << text;
    if (addressee == -1) {
        session.sendToAll(Command::CHAT, line);
        return;
    }
    // A private line: the sender sees it too; nobody else does.
    session.send(client, Command::CHAT, line);
    // There may be no client for the addressee, and then only the sender sees the line. The
    // connection is compared so that a line to oneself does not arrive twice.
    Client* receiver = session.getClientOfPlayer(static_cast<unsigned int>(addressee));
    if (receiver != nullptr && receiver->connection != client.connection) {
        session.send(*receiver, Command::CHAT, line);
    }
}

void Chat::command(Client& client, orvek::network::NetworkMessage& message) {
    std::string line;
    if (!readLine(client, Command::CHAT_COMMAND, message, line)) {
        return;
    }
    if (!session.getOptions().development || !client.admin) {
        session.refuse(client, Command::CHAT_COMMAND,
                       session.getOptions().development ? "only the admin runs chat commands."
                                                        : "chat commands need a development server.");
        session.announce(client, "ChatCommandRefused");
        return;
    }
    tarsune::world::World& world = session.getWorld();
    // Null for a client without a player as well as for an ID the world does not hold; both are
    // refused below.
    tarsune::world::Player* player =
        client.player < 0 ? nullptr : world.getPlayerManager().contains(static_cast<unsigned int>(client.player));
    if (session.getPhase() != Session::Phase::GAME || player == nullptr) {
        session.refuse(client, Command::CHAT_COMMAND, "chat commands run in a game only.");
        session.announce(client, "ChatCommandRefused");
        return;
    }
    // "/word rest": the first word names the command.
    const std::size_t space = line.find(' ');
    // Without a blank the whole line is the verb and the rest stays empty. "/add Unit all" gives
    // the verb "/add", the category "Unit" and the name "all"; only the first blank of the rest
    // splits, so a name may hold blanks itself. A doubled blank after "/add" leaves the category
    // empty and the command unknown.
    const std::string verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    orvek::core::logger.logInfo("Chat command from player " + orvek::core::toString(player->getID()) + ": " + line);
    if (verb == "/add") {
        const std::size_t gap = rest.find(' ');
        const std::string category = rest.substr(0, gap);
        const std::string name = gap == std::string::npos ? std::string() : rest.substr(gap + 1);
        if (category.empty() || name.empty()) {
            session.announce(client, "ChatCommandUnknown", {line});
            return;
        }
        const bool added = world.add(category, name, *player);
        session.announce(client, added ? "ChatCommandDone" : "ChatCommandFailed", {line});
        return;
    }
    if (verb == "/print" && !rest.empty()) {
        world.print(rest);
        session.announce(client, "ChatCommandDone", {line});
        return;
    }
    // Also reached by "/print" without a keyword.
    session.announce(client, "ChatCommandUnknown", {line});
}

} // namespace tarsune::server
