// Reads version records from the input as a peer's packet, one after another
// while bytes remain, and checks each against this program's version.

#include <string>

#include "engine/Core/Packet.h"
#include "fuzz/FuzzSupport.h"
#include "game/Core/Version.h"

namespace {

using fuzzsupport::isGood;
using orvek::core::Packet;
using tarsune::core::Version;

bool sameFields(const Version& a, const Version& b) {
    return a.toString() == b.toString() && a.getRevision() == b.getRevision() &&
           a.getDeploymentBranch() == b.getDeploymentBranch() && a.getBuild() == b.getBuild();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built with an explicit length, so zero bytes in the input stay in the packet instead of
    // ending it.
    Packet packet(std::string(reinterpret_cast<const char*>(data), size));
    while (packet) {
        Version version("unread", "unread", "unread", "unread");
        version.deserialize(packet);
        // Runs before the packet's state is looked at, so the check below must also hold for a
        // version left by a failed read.
        const bool compatible = Version::isCompatible(version);
        // Only the text form decides compatibility; a differing revision, branch or build alone
        // must not change the answer.
        FUZZ_CHECK(compatible == (version.toString() == Version::VERSION.toString() ||
                                  Version::COMPATIBLE_VERSIONS.count(version.toString()) != 0));
        // A failed read ends the input, so only records read in full go through the round trip.
        if (!isGood(packet)) {
            break;
        }
        Packet copy;
        version.serialize(copy);
        Version read("", "", "", "");
        read.deserialize(copy);
        // Reading back must use up what serialize wrote, or a record following it in the same
        // packet would start at the wrong byte.
        FUZZ_CHECK(isGood(copy) && copy == nullptr);
        FUZZ_CHECK(sameFields(read, version));
    }
    return 0;
}
