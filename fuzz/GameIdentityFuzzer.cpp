// Reads the input as the two messages that carry game identities: the master
// server's GAME_IDENTITIES as the game browser reads it (pairs of a listed ID
// and an identity until the body ends) and a game server's GAME_IDENTITY
// claim as the master server reads it. Whatever is taken is of the
// identity's form, and what the browser took is sent back the same way.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/Core/Packet.h"
#include "fuzz/FuzzSupport.h"
#include "game/Core/GameIdentity.h"
#include "game/MasterServer/GameList.h"

namespace {

using orvek::core::Packet;
using tarsune::core::GameIdentity;
using tarsune::masterserver::GameList;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    Packet answer(bytes);
    std::map<unsigned short, std::string> identities;
    const bool whole = GameIdentity::deserialize(answer, identities);
    for (const auto& [id, identity] : identities) {
        FUZZ_CHECK(GameIdentity::isValid(identity));
    }
    Packet again;
    GameIdentity::serialize(again, identities);
    std::map<unsigned short, std::string> read;
    FUZZ_CHECK(GameIdentity::deserialize(again, read) && read == identities);
    if (whole) {
        FUZZ_CHECK(again.getData().size() <= bytes.size());
    }

    Packet claim(bytes);
    std::string identity = "untouched";
    const std::string problem = GameList::readIdentity(claim, identity);
    if (problem.empty()) {
        FUZZ_CHECK(GameIdentity::isValid(identity) && size == GameIdentity::LENGTH + 1);
        GameList list(2);
        // No listed game: nothing to name.
        FUZZ_CHECK(!list.setIdentity(3, identity).empty());
    } else {
        FUZZ_CHECK(identity == "untouched");
    }
    return 0;
}
