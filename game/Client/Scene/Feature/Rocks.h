#pragma once

#include "engine/Scene/SimpleModel.h"
#include "game/Client/Scene/Feature/Feature.h"

namespace tarsune::client::scene::feature {

// Scatters the territory's combined rocks description as one merged mesh
// drawn by one model. The layout repeats for a territory: the build reseeds
// the calling thread's generator with the territory's ID.
class Rocks : public Feature {
public:
    static constexpr unsigned int SEED_OFFSET = 300;

    Rocks(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature);
    ~Rocks() override;

    // Rebuilds the merged mesh; only the constructor calls it.
    void build();
    orvek::scene::SimpleModel& getModel() const { return *model; }
    orvek::video::Mesh& getMergedMesh() const { return getMerged().getMesh(); }

private:
    orvek::scene::SimpleModel* model = nullptr;
};

} // namespace tarsune::client::scene::feature
