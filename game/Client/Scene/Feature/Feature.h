#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Scene/Container.h"
#include "game/Client/Scene/Feature/MergedMesh.h"

namespace tarsune::world {
class City;
class Feature;
class Territory;
} // namespace tarsune::world

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::feature {

// The base of every map-feature view: a container in territory-local
// coordinates that knows its world scene, its territory and, for views that
// show one world feature, that feature.
class Feature : public orvek::scene::Container {
public:
    Feature(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature* feature);
    ~Feature() override;

    // Brings the view up to date after its territory changed; the base does nothing.
    virtual void refresh();

    const tarsune::world::Feature* getWorldFeature() const { return worldFeature; }
    WorldScene& getWorldScene() const { return worldScene; }
    const tarsune::world::Territory& getTerritory() const { return territory; }

    // Scatters count points in heightfield coordinates around the centre: a
    // cluster centre within CLUSTER_RADIUS cells, then up to CLUSTER_SIZE
    // members within MEMBER_RADIUS cells of it, each an (angle, distance) draw.
    static std::vector<orvek::core::Vector> scatter(const orvek::core::Vector& centre, unsigned int count);
    static const unsigned int CLUSTER_RADIUS;
    static const unsigned int MEMBER_RADIUS;
    static constexpr unsigned int CLUSTER_SIZE = 5;

protected:
    // Makes the view's merged mesh of the kind; it goes with the view.
    MergedMesh& createMergedMesh(const std::string& kind);
    // The merged mesh; createMergedMesh made it.
    MergedMesh& getMerged() const { return *merged; }

private:
    std::unique_ptr<MergedMesh> merged;
    const tarsune::world::Feature* worldFeature;
    WorldScene& worldScene;
    const tarsune::world::Territory& territory;
};

} // namespace tarsune::client::scene::feature
