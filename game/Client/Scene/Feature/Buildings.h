#pragma once

#include <string>
#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Scene/SimpleModel.h"
#include "engine/Scene/SimpleParticleSystem.h"
#include "game/Client/Scene/Feature/Feature.h"

namespace orvek::scene {
class SphereEmitter;
}

namespace tarsune::client::scene::feature {

// The houses of a settled territory: a fixed staggered grid of blocks around
// the centre, raised tier by tier as population units are spread over them,
// merged into one mesh, with smoke at every chimney bone.
class Buildings : public Feature {
public:
    struct Block {
        orvek::core::Vector coordinates;
        std::string mesh;
        orvek::core::Vector position;
        float weight = 0.0f;
        float rotation = 0.0f;
        unsigned int tier = 0;
    };

    // White smoke of every chimney of a territory.
    class ChimneySmoke : public orvek::scene::SimpleParticleSystem {
    public:
        explicit ChimneySmoke(orvek::scene::Scene& scene);
    };

    static constexpr unsigned int SEED_OFFSET = 400;
    // Candidate rows and the reach of the grid in cells from the centre.
    static constexpr unsigned int ROWS = 25;
    static constexpr int REACH = 12;

    Buildings(WorldScene& scene, const tarsune::world::Territory& territory, float distanceWeight);
    ~Buildings() override;

    // Brings the blocks to the population and era and rebuilds.
    void refresh(unsigned int population, unsigned int era);
    using Feature::refresh;

    const std::vector<Block>& getBlocks() const { return blocks; }
    unsigned int getEra() const { return era; }
    unsigned int getPopulation() const { return population; }
    float getDistanceWeight() const { return distanceWeight; }
    orvek::scene::SimpleModel& getModel() const { return *model; }
    orvek::video::Mesh& getMergedMesh() const { return getMerged().getMesh(); }
    ChimneySmoke* getChimneySmoke() const { return chimneySmoke; }
    const std::vector<orvek::scene::SphereEmitter*>& getChimneys() const { return chimneys; }

private:
    void initialize();
    void build();
    // A random variant of the tier list, or empty.
    static std::string pick(const std::vector<std::string>& variants);

    std::vector<Block> blocks;
    float distanceWeight;
    unsigned int era = 0;
    orvek::scene::SimpleModel* model = nullptr;
    unsigned int population = 0;
    ChimneySmoke* chimneySmoke = nullptr;
    std::vector<orvek::scene::SphereEmitter*> chimneys;
};

} // namespace tarsune::client::scene::feature
