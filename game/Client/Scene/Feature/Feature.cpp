/*
 * Gives map-feature views their shared base: the world scene, territory and optional world feature
 * they were made for, a random scatter of points, and one merged mesh that the view owns. A
 * derived view has to call createMergedMesh before getMerged, which dereferences a pointer that is
 * null until then.
 */
#include "game/Client/Scene/Feature/Feature.h"

#include <cmath>

#include "engine/Core/Math.h"
#include "engine/Core/Rand.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

// 256 * sqrt(0.5) / 32 and a quarter of it, in whole cells.
const unsigned int Feature::CLUSTER_RADIUS =
    static_cast<unsigned int>(256.0f * std::sqrt(0.5f) / Topography::CELL_WIDTH);
// With cells 32 wide the radii come to 5 (5.66 cut down) and 1 (1.25 cut down). This one reads
// CLUSTER_RADIUS, so it has to stay defined after it.
const unsigned int Feature::MEMBER_RADIUS = static_cast<unsigned int>(float(Feature::CLUSTER_RADIUS) * 0.25f);

Feature::Feature(WorldScene& scene, const tarsune::world::Territory& territory,
                 const tarsune::world::Feature* feature)
    : orvek::scene::Container(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)),
      worldFeature(feature),
      worldScene(scene),
      territory(territory) {}

// The merged mesh goes with the view also when a derived constructor throws,
// so a half-built view never leaves its mesh registered.
Feature::~Feature() = default;

void Feature::refresh() {}

std::vector<Vector> Feature::scatter(const Vector& centre, unsigned int count) {
    orvek::core::Rand& random = orvek::core::getThreadRand();
    std::vector<Vector> points;
    points.reserve(count);
    auto offset = [&random](const Vector& from, unsigned int radius) {
        const float angle = orvek::core::Math::toRadians(random._get(0.0f, 360.0f));
        const float distance = random._get(0.0f, float(radius));
        return Vector(from.getX() + distance * std::cos(angle), from.getY() + distance * std::sin(angle), 0.0f, 1.0f);
    };
    // Twelve points take three clusters of 5, 5 and 2, because the inner check on count cuts the
    // last one short. A count of 0 returns an empty list without a draw.
    while (points.size() < count) {
        const Vector cluster = offset(centre, CLUSTER_RADIUS);
        for (unsigned int member = 0; member < CLUSTER_SIZE && points.size() < count; ++member) {
            points.push_back(offset(cluster, MEMBER_RADIUS));
        }
    }
    return points;
}

MergedMesh& Feature::createMergedMesh(const std::string& kind) {
    // On a second call the new mesh is built before the old one is released, so the same kind gets
    // a numbered name, and references to the earlier mesh dangle afterwards.
    merged = std::make_unique<MergedMesh>(worldScene.getVideo(), territory, kind);
    return *merged;
}

} // namespace tarsune::client::scene::feature
