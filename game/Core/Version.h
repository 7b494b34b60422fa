#pragma once

#include <string>
#include <unordered_set>

namespace orvek::core {
class Packet;
}

namespace tarsune::core {

// The version record of one build: version number, revision, deployment
// branch and build string. Written as the four strings (each with its NUL) in
// the order version, revision, deployment branch, build.
class Version {
public:
    // Note the order: the reverse of the fields' declaration order.
    Version(const std::string& version, const std::string& revision, const std::string& deploymentBranch,
            const std::string& build);

    const std::string& toString() const { return version; }
    std::string getRevision() const { return revision; }
    std::string getDeploymentBranch() const { return deploymentBranch; }
    std::string getBuild() const { return build; }

    void serialize(orvek::core::Packet& packet) const;
    // Checks nothing itself: a short packet fails and leaves unread fields as they were.
    void deserialize(orvek::core::Packet& packet);

    // Whether this program accepts the other record: its version number equals
    // ours or is one of the compatible ones, compared exactly.
    static bool isCompatible(const Version& other);

    // This program's own record.
    static const Version VERSION;
    // The version numbers, other than our own, that this program accepts.
    static const std::unordered_set<std::string> COMPATIBLE_VERSIONS;

private:
    std::string build;
    std::string deploymentBranch;
    std::string revision;
    std::string version;
};

} // namespace tarsune::core
