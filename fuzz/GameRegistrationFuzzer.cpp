// Reads the input as a game server's registration at the master server: the
// payload of GAME_LIST with one server description. A refused registration
// hands nothing out; an accepted one stays within the list's bounds, and the
// list's answer gives the game browser exactly that description back, with
// the ID and address the master server filled in.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Core/Packet.h"
#include "fuzz/FuzzSupport.h"
#include "game/Core/ServerInfo.h"
#include "game/MasterServer/GameList.h"

namespace {

using orvek::core::Packet;
using tarsune::core::ServerInfo;
using tarsune::masterserver::GameList;

bool sameClaim(const ServerInfo& a, const ServerInfo& b) {
    return a.port == b.port && a.name == b.name && a.host == b.host && a.players == b.players &&
           a.factions == b.factions && a.maxPlayers == b.maxPlayers;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Packet payload(std::string(reinterpret_cast<const char*>(data), size));
    ServerInfo untouched;
    untouched.name = "untouched";
    ServerInfo claimed = untouched;
    const std::string problem = GameList::read(payload, claimed);
    if (!problem.empty()) {
        FUZZ_CHECK(claimed.name == "untouched" && claimed.players.empty());
        return 0;
    }
    FUZZ_CHECK(size <= GameList::PAYLOAD_MAX);
    FUZZ_CHECK(!claimed.name.empty() && claimed.name.size() <= GameList::NAME_LENGTH_MAX);
    FUZZ_CHECK(claimed.players.size() <= GameList::PLAYERS_MAX && claimed.factions.size() <= claimed.players.size());
    FUZZ_CHECK(claimed.players.size() <= claimed.maxPlayers && claimed.port != 0);

    GameList list(2);
    FUZZ_CHECK(list.set(7, "127.0.0.1", claimed));
    FUZZ_CHECK(list.set(7, "127.0.0.1", claimed) && list.size() == 1);
    Packet answer;
    list.serialize(answer);
    ServerInfo listed;
    listed.deserialize(answer);
    FUZZ_CHECK(fuzzsupport::isGood(answer) && answer.getRemaining() == 0);
    FUZZ_CHECK(listed.id == 7 && listed.address == "127.0.0.1" && !listed.flag);
    FUZZ_CHECK(sameClaim(listed, claimed));
    return 0;
}
