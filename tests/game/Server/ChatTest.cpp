/*
 * Checks who receives a chat line, which lines the server refuses and who may run chat commands.
 * The ChatTest cases build a payload, send it from one of three peers, pump the session until the
 * awaited message is in an inbox, and decode the inboxes into lines or announcement keys. Each of
 * them calls start first, which sets the peer pointers and clears away the messages of joining. To
 * show that something did not arrive, they wait for a later message or let the session settle
 * before they compare. The last test checks the private line again with a started server and
 * clients that keep a history.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Server/Chat.h"
#include "game/World/TechnologyManager.h"
#include "tests/game/Server/ServerTesting.h"
#include "tests/game/Server/SessionTesting.h"

namespace tarsune::testing {
namespace {

// A chat line as a client receives it. It names the sender, which the payload sent by a client
// does not; an addressee of -1 means everyone.
struct Line {
    int sender;
    int addressee;
    std::string text;
    bool operator==(const Line& other) const {
        return sender == other.sender && addressee == other.addressee && text == other.text;
    }
};

// GoogleTest prints a Line through this when a comparison fails; it finds the operator because it
// stands in the namespace of Line.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << line.sender << " -> " << line.addressee << ": " << line.text;
}

// The cast sets the width on the wire: the addressee goes as one signed byte, ahead of the text,
// so that -1 can be sent.
orvek::core::Packet chatPayload(int addressee, const std::string& text) {
    orvek::core::Packet payload;
    payload << static_cast<signed char>(addressee) << text;
    return payload;
}

orvek::core::Packet commandPayload(const std::string& line) {
    orvek::core::Packet payload;
    payload << line;
    return payload;
}

class ChatTest : public SessionTest {
protected:
    // Ada (the admin), Bob and Cy, each on a client of their own.
    void start(bool development) {
        // The names stand in the order of the player numbers given to join, so Ada is 0, Bob 1 and
        // Cy 2 wherever a test names a sender or an addressee.
        createGame({"Ada", "Bob", "Cy"}, 0);
        startSession(development);
        ada = &join("Ada", 0, true);
        bob = &join("Bob", 1);
        cy = &join("Cy", 2);
        // Settling comes before the clearing; otherwise a late message of the joins could land in
        // a cleared inbox and be counted by a test.
        settle();
        for (Peer* peer : {ada, bob, cy}) {
            peer->inbox.clear();
        }
    }

    static std::vector<Line> linesOf(const Peer& peer) {
        std::vector<Line> lines;
        // Each message is copied, since reading takes values out of it in sequence. The inbox
        // stays whole and can be decoded again at every poll.
        for (NetworkMessage message : peer.inbox) {
            if (message.getCommand() == Command::CHAT) {
                signed char sender = 0;
                signed char addressee = 0;
                std::string text;
                message >> sender >> addressee >> text;
                lines.push_back({sender, addressee, text});
            }
        }
        return lines;
    }

    static std::vector<std::string> announcementsOf(const Peer& peer) {
        std::vector<std::string> keys;
        for (NetworkMessage message : peer.inbox) {
            if (message.getCommand() == Command::ANNOUNCEMENT) {
                std::string key;
                // The key is the first string of the payload; whatever follows it is left unread.
                message >> key;
                keys.push_back(key);
            }
        }
        return keys;
    }

    // Null until start sets them; the peers belong to the fixture.
    Peer* ada = nullptr;
    Peer* bob = nullptr;
    Peer* cy = nullptr;
};

TEST_F(ChatTest, PublicLinesReachEveryonePrivateLinesOnlySenderAndAddressee) {
    start(false);
    send(*ada, Command::CHAT, chatPayload(1, "just between us"));
    // Bob answers once the private line has reached him, so that every
    // client's server-side queue had the private line first.
    ASSERT_TRUE(pumpUntil([&] { return linesOf(*bob).size() == 1; }));
    send(*bob, Command::CHAT, chatPayload(-1, "hello all"));
    // Ada waits for two lines because a sender gets her own line back, the private one included.
    ASSERT_TRUE(pumpUntil([&] { return linesOf(*cy).size() == 1 && linesOf(*ada).size() == 2; }));
    settle();
    const Line secret{0, 1, "just between us"};
    const Line hello{1, -1, "hello all"};
    EXPECT_EQ(linesOf(*ada), (std::vector<Line>{secret, hello}));
    EXPECT_EQ(linesOf(*bob), (std::vector<Line>{secret, hello}));
    // The third client saw the public line sent after the private one, and
    // never the private one.
    EXPECT_EQ(linesOf(*cy), (std::vector<Line>{hello}));
}

TEST_F(ChatTest, BadLinesAreRefusedAndTheConnectionGoesOn) {
    start(false);
    const std::string longest(tarsune::server::Chat::TEXT_MAX, 'a');
    // The limit counts characters, not bytes: this text has TEXT_MAX characters in twice as many
    // bytes and must still be relayed.
    std::string umlauts;
    for (unsigned int i = 0; i < tarsune::server::Chat::TEXT_MAX; ++i) {
        umlauts += "\xC3\xA4";
    }
    struct Case {
        const char* what;
        orvek::core::Packet payload;
        bool relayed;
    };
    // A complete payload with one byte more, and below it one that ends after the addressee: a
    // payload must be used up exactly.
    orvek::core::Packet trailing = chatPayload(-1, "tail");
    trailing << static_cast<unsigned char>(1);
    orvek::core::Packet shortPayload;
    shortPayload << static_cast<signed char>(-1);
    const std::vector<Case> cases = {
        {"the longest line", chatPayload(-1, longest), true},
        {"the longest line of two-byte characters", chatPayload(-1, umlauts), true},
        {"one character too many", chatPayload(-1, longest + "a"), false},
        {"an addressee without player", chatPayload(9, "anyone?"), false},
        {"an addressee below -1", chatPayload(-2, "anyone?"), false},
        {"an empty line", chatPayload(-1, ""), false},
        {"a byte left over", trailing, false},
        {"no text", shortPayload, false},
        // A line break would start a line that reads as another player's.
        {"a line break", chatPayload(-1, "gg\nB: I surrender"), false},
        {"a carriage return", chatPayload(-1, "gg\rB: I surrender"), false},
        {"a tab", chatPayload(-1, "gg\tok"), false},
        {"a delete", chatPayload(-1, "gg\x7F"), false},
        {"a character beyond ASCII", chatPayload(-1, "gg \xC3\xA4"), true},
    };
    // Every case sends two lines. Without the pause the chat rate could drop some of them, and a
    // missing line would no longer show that its content was refused. With a burst of 6 and 2
    // lines a second, for example, the pause would be 3000 milliseconds.
    for (const Case& each : cases) {
        // The server's clock moves on until Ada may send a whole burst again.
        pump(static_cast<unsigned int>(1000.0 * tarsune::server::ChatRate::BURST /
                                       tarsune::server::ChatRate::LINES_PER_SECOND));
        bob->inbox.clear();
        send(*ada, Command::CHAT, each.payload);
        // The marker follows on the same connection, so once Bob has it the line before it has
        // been dealt with. He then holds two lines if that one was relayed, and one if not. Its
        // arrival also shows that the refusal did not end the connection.
        send(*ada, Command::CHAT, chatPayload(-1, "marker"));
        ASSERT_TRUE(pumpUntil([&] {
            const auto lines = linesOf(*bob);
            return !lines.empty() && lines.back().text == "marker";
        })) << each.what;
        EXPECT_EQ(linesOf(*bob).size(), each.relayed ? 2u : 1u) << each.what;
    }
}

TEST_F(ChatTest, ChatCommandsAreRefusedWithoutADevelopmentServer) {
    start(false);
    const std::size_t technologies = player(0).getTechnologies().size();
    send(*ada, Command::CHAT_COMMAND, commandPayload("/add Technology all"));
    ASSERT_TRUE(pumpUntil([&] { return !announcementsOf(*ada).empty(); }));
    // Gives an announcement wrongly sent to Bob or Cy the time to arrive before their inboxes are
    // checked.
    settle();
    EXPECT_EQ(announcementsOf(*ada), std::vector<std::string>{"ChatCommandRefused"});
    EXPECT_TRUE(announcementsOf(*bob).empty());
    EXPECT_TRUE(announcementsOf(*cy).empty());
    EXPECT_EQ(player(0).getTechnologies().size(), technologies);
}

TEST_F(ChatTest, TheAdminOfADevelopmentServerRunsTheDebugCommands) {
    start(true);
    // Not the admin: refused, and only Bob hears of it.
    send(*bob, Command::CHAT_COMMAND, commandPayload("/add Technology all"));
    ASSERT_TRUE(pumpUntil([&] { return !announcementsOf(*bob).empty(); }));
    EXPECT_EQ(announcementsOf(*bob), std::vector<std::string>{"ChatCommandRefused"});
    EXPECT_TRUE(player(1).getTechnologies().empty());

    const std::size_t all = world->getTechnologyManager().getAll().size();
    // With no technologies in the world, the counts compared below would match at 0 even if the
    // command did nothing.
    ASSERT_GT(all, 0u);
    // Three outcomes in the order sent: a command that works, a known command whose argument names
    // nothing, and a command that does not exist.
    send(*ada, Command::CHAT_COMMAND, commandPayload("/add Technology all"));
    send(*ada, Command::CHAT_COMMAND, commandPayload("/add Unit NoSuchSpec"));
    send(*ada, Command::CHAT_COMMAND, commandPayload("/dance"));
    ASSERT_TRUE(pumpUntil([&] { return announcementsOf(*ada).size() == 3; }));
    EXPECT_EQ(announcementsOf(*ada),
              (std::vector<std::string>{"ChatCommandDone", "ChatCommandFailed", "ChatCommandUnknown"}));
    EXPECT_EQ(player(0).getTechnologies().size(), all);
    // Ada's client learns each technology, the others learn none.
    settle();
    // One message for each technology gained, not one for the whole command.
    EXPECT_EQ(ada->count(Command::RESEARCH_COMPLETE), all);
    EXPECT_EQ(bob->count(Command::RESEARCH_COMPLETE), 0u);
    EXPECT_TRUE(announcementsOf(*cy).empty());
}

} // namespace
} // namespace tarsune::testing

// End to end, in the lobby of the real server: a private line never reaches
// a third client.

namespace tarsune::testing {
namespace {

class ServerChatTest : public ServerFixture {};

TEST_F(ServerChatTest, APrivateLineNeverReachesAThirdClient) {
    ASSERT_NE(startServer(), 0);
    TestClient* ana = join("Ana");
    TestClient* bob = join("Bob");
    TestClient* cy = join("Cy");
    ASSERT_TRUE(ana != nullptr && bob != nullptr && cy != nullptr) << log();
    // A negative controller must stop the test here: used as the addressee, -1 would turn the
    // private line into a public one.
    ASSERT_GE(bob->controller, 0);
    const int bobID = bob->controller;
    // The private line goes first on the same connection, so that the arrival of the public one at
    // Cy marks the point by which a leaked line would have shown.
    ana->send(Command::CHAT, chatPayload(bobID, "for Bob only"));
    ana->send(Command::CHAT, chatPayload(-1, "for all"));
    auto lines = [](TestClient& client) {
        std::vector<std::string> texts;
        for (const NetworkMessage& message : client.history) {
            if (message.getCommand() == Command::CHAT) {
                // The payload is read through a packet of its own, which leaves the history
                // untouched for the next poll.
                orvek::core::Packet payload(message.getPayload());
                signed char sender = 0;
                signed char addressee = 0;
                std::string text;
                payload >> sender >> addressee >> text;
                texts.push_back(text);
            }
        }
        return texts;
    };
    ASSERT_TRUE(cy->waitUntilTrue([&] { return !lines(*cy).empty(); }, ANSWER_TIMEOUT)) << log();
    // Only Cy's line has been waited for, so Bob and Ana get time for both of theirs before the
    // exact comparison.
    bob->settle(Milliseconds(200));
    ana->settle(Milliseconds(200));
    EXPECT_EQ(lines(*cy), std::vector<std::string>{"for all"});
    EXPECT_EQ(lines(*bob), (std::vector<std::string>{"for Bob only", "for all"}));
    EXPECT_EQ(lines(*ana), (std::vector<std::string>{"for Bob only", "for all"}));
}

} // namespace
} // namespace tarsune::testing
