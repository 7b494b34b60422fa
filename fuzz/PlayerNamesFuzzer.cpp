// Reads the input as a player's name from a client: the name kept is valid
// UTF-8 of at most the longest name, with no invisible character and no blank
// at either end or two together, and cleaning it again keeps it; its folded
// form is valid UTF-8, the name kept compares as the name sent when nothing
// was cut, and each name is alike with itself and with the name kept.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/Server/LookAlikes.h"
#include "game/Server/PlayerNames.h"

namespace {

namespace lookalikes = tarsune::server::lookalikes;
namespace playernames = tarsune::server::playernames;

bool isUTF8(const std::string& text) { return lookalikes::encode(lookalikes::decode(text)) == text; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

// Input: the name's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Input input(data, size);
    const std::string name = input.rest();
    const std::string kept = playernames::clean(name);
    FUZZ_CHECK(isUTF8(kept));
    FUZZ_CHECK(!kept.empty() && kept.size() <= playernames::LENGTH_MAX);
    FUZZ_CHECK(kept.front() != ' ' && kept.back() != ' ' && kept.find("  ") == std::string::npos);
    for (const char32_t code : lookalikes::decode(kept)) {
        FUZZ_CHECK(!lookalikes::isInvisible(code));
    }
    FUZZ_CHECK(playernames::clean(kept) == kept);
    const std::string form = playernames::folded(name);
    FUZZ_CHECK(isUTF8(form));
    // A name cut to the bound is at least this long.
    if (kept.size() + 4 < playernames::LENGTH_MAX && kept != "Player") {
        FUZZ_CHECK(playernames::folded(kept) == form);
        FUZZ_CHECK(playernames::alike(name, kept));
    }
    FUZZ_CHECK(playernames::alike(name, name));
    FUZZ_CHECK(playernames::alike(kept, kept));
    return 0;
}
