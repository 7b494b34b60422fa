// Two peers on one live game server session on 127.0.0.1: a well-behaved
// client joins (VERSION, PLAYER_NAME, then the world comes), and the input is
// written, byte for byte, by a second, hostile peer while the session runs
// its passes as the server program's main loop does. Whatever the hostile
// peer sends (floods, batches that never end, command 0, huge frames, relay
// requests, commands in any order), the joined client's chat line comes
// back within the limit, its connection stays, and once both peers have
// gone the session holds no client and the TCP server no connection.
//
// The session is made afresh for each input on a world loaded once from the
// repository's data set.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Rand.h"
#include "engine/Network/Network.h"
#include "engine/Network/TCP/Server.h"
#include "fuzz/FuzzSupport.h"
#include "game/Core/Command.h"
#include "game/Server/Data.h"
#include "game/Server/Lobby.h"
#include "game/Server/Server.h"
#include "game/Server/Session.h"
#include "game/World/World.h"
#include "tests/game/Server/RawFrameClient.h"

namespace {

using namespace std::chrono_literals;
using tarsune::core::Command;
using tarsune::testing::RawFrameClient;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds LIMIT(5);
// How long the hostile peer's bytes are written before the joined client speaks.
constexpr std::chrono::milliseconds HEAD_START(300);

struct Live {
    Live() : language("language"), world(language, true, 1) {
        tarsune::server::Data data(language, world);
        data.load(std::string(TARSUNE_SOURCE_DIR) + "/Data/");
        network.setMaxRunTime(0);
        network.getTCPServer().listen("127.0.0.1", 0, tarsune::server::Server::CONNECTIONS_MAX);
        port = network.getTCPServer().getLocalPort();
    }

    orvek::core::LanguageManager language;
    tarsune::world::World world;
    orvek::network::Network network;
    unsigned short port = 0;
};

std::unique_ptr<Live> live;

// One pass of the server's main loop.
class Loop {
public:
    explicit Loop(tarsune::server::Session& session) : session(session), last(Clock::now()) {}
    void pass() {
        const auto now = Clock::now();
        live->network.resetRunTime();
        session.update(static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
        last = now;
        std::this_thread::sleep_for(1ms);
    }

private:
    tarsune::server::Session& session;
    Clock::time_point last;
};

// Runs passes until the condition holds or the limit is up, writing the
// hostile bytes meanwhile.
template <typename Condition>
bool passUntil(Loop& loop, RawFrameClient& hostile, const std::string& bytes, std::size_t& written,
               Condition&& condition, std::chrono::milliseconds limit = LIMIT) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        written += hostile.writeSome(bytes, written);
        loop.pass();
        if (condition()) {
            return true;
        }
    }
    return false;
}

// True once a frame of the command whose payload holds the text (any, when
// empty) has come to the peer.
bool heard(RawFrameClient& peer, unsigned short command, const std::string& text = std::string()) {
    for (const RawFrameClient::Frame& frame : peer.receive()) {
        if (frame.command == command && frame.payload.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    orvek::core::rng = std::make_unique<orvek::core::Rand>(0);
    live = std::make_unique<Live>();
    std::atexit([] { live.reset(); });
    FUZZ_CHECK(live->port != 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t written = 0;
    orvek::network::tcp::Server& tcp = live->network.getTCPServer();
    {
        tarsune::server::Session session(live->world, tcp, tarsune::server::Session::Options());
        session.getLobby().reset();
        Loop loop(session);
        RawFrameClient good;
        RawFrameClient hostile;
        const std::string none;
        std::size_t nothing = 0;

        FUZZ_CHECK(good.connect(live->port));
        good.write(RawFrameClient::version() + RawFrameClient::name("Good"));
        FUZZ_CHECK(passUntil(loop, hostile, none, nothing, [&] { return heard(good, Command::WORLD); }));

        FUZZ_CHECK(hostile.connect(live->port));
        passUntil(loop, hostile, bytes, written, [&] { return written == bytes.size() || hostile.failed; },
                  HEAD_START);
        good.write(RawFrameClient::chat("still here"));
        FUZZ_CHECK(passUntil(loop, hostile, bytes, written, [&] { return heard(good, Command::CHAT, "still here"); }));
        bool stays = false;
        for (const tarsune::server::Client* client : session.getJoinedClients()) {
            stays = stays || client->name == "Good";
        }
        FUZZ_CHECK(stays);

        // Both go; the session and the TCP server forget them.
        good.reset();
        hostile.reset();
        FUZZ_CHECK(passUntil(loop, hostile, none, nothing,
                             [&] { return session.getClients().empty() && tcp.countActiveConnections() == 0; }));
    }
    // Nothing of this input is left for the next one.
    tcp.disconnect(-1);
    return 0;
}
