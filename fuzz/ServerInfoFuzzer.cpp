// Reads the input as the master server's game list: server descriptions one
// after another until the packet runs out or fails, as the client's list
// reader does, within a game's bounds; each description read whole writes
// back to itself and reads back with nothing cut.

#include <set>
#include <string>

#include "engine/Core/Packet.h"
#include "fuzz/FuzzSupport.h"
#include "game/Core/ServerInfo.h"

namespace {

using fuzzsupport::isGood;
using orvek::core::Packet;
using tarsune::core::ServerInfo;

bool sameFields(const ServerInfo& a, const ServerInfo& b) {
    return a.id == b.id && a.address == b.address && a.port == b.port && a.name == b.name && a.host == b.host &&
           a.flag == b.flag && a.players == b.players && a.factions == b.factions && a.maxPlayers == b.maxPlayers;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Packet packet(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t games = 0;
    std::set<ServerInfo> byName;
    while (packet) {
        ServerInfo info;
        info.deserializeBounded(packet);
        FUZZ_CHECK(info.players.size() <= ServerInfo::PLAYERS_MAX);
        FUZZ_CHECK(info.factions.size() <= ServerInfo::PLAYERS_MAX);
        FUZZ_CHECK(info.maxPlayers <= ServerInfo::PLAYERS_MAX);
        FUZZ_CHECK(info.name.size() <= ServerInfo::NAME_LENGTH_MAX);
        for (const std::string* text : {&info.address, &info.host}) {
            FUZZ_CHECK(text->size() <= ServerInfo::TEXT_LENGTH_MAX);
        }
        for (const auto* list : {&info.players, &info.factions}) {
            for (const std::string& text : *list) {
                FUZZ_CHECK(text.size() <= ServerInfo::TEXT_LENGTH_MAX);
            }
        }
        ++games;
        // The list orders by name alone; the players are not needed for that.
        ServerInfo key;
        key.id = info.id;
        key.name = info.name;
        byName.insert(key);
        if (!isGood(packet)) {
            break;
        }
        Packet copy;
        info.serialize(copy);
        ServerInfo read;
        FUZZ_CHECK(!read.deserializeBounded(copy));
        FUZZ_CHECK(isGood(copy) && copy == nullptr);
        FUZZ_CHECK(sameFields(read, info));
        FUZZ_CHECK(read == info && hash_value(read) == hash_value(info));
    }
    FUZZ_CHECK(byName.size() <= games);
    return 0;
}
