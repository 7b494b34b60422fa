/*
 * Holds this build's version record, moves such records through packets and decides which other
 * versions are accepted beside it.
 */
#include "game/Core/Version.h"

#include "engine/Core/Packet.h"

namespace tarsune::core {

// The build string: platform, build date ("Mmm dd yyyy") and build time.
const Version Version::VERSION("1.0.2", "4243", "Release 2", "Linux-x86_64 Nov 17 2013 01:03:58");
const std::unordered_set<std::string> Version::COMPATIBLE_VERSIONS = {"1.0.0", "1.0.1"};

Version::Version(const std::string& version, const std::string& revision, const std::string& deploymentBranch,
                 const std::string& build)
    : build(build), deploymentBranch(deploymentBranch), revision(revision), version(version) {}

// The field order must stay the same as in deserialize, which reads the texts back by position.
void Version::serialize(orvek::core::Packet& packet) const {
    packet << version << revision << deploymentBranch << build;
}

void Version::deserialize(orvek::core::Packet& packet) {
    packet >> version >> revision >> deploymentBranch >> build;
}

// Only the version text counts: 1.0.1 passes with any revision or branch, while 1.0.3 is refused.
bool Version::isCompatible(const Version& other) {
    if (other.version == VERSION.version) {
        return true;
    }
    if (COMPATIBLE_VERSIONS.empty()) {
        return false;
    }
    return COMPATIBLE_VERSIONS.count(other.version) != 0;
}

} // namespace tarsune::core
