#pragma once

#include <string>

#include "engine/Core/Vector.h"
#include "engine/Scene/SimpleModel.h"
#include "game/Client/Scene/Feature/Feature.h"

namespace tarsune::client::scene::feature {

// Paints the territory's ground mesh a second time with another material, in
// the ground queue after the ground itself. Made by construction sites, farms
// and mines, hot springs and hives; never by the factory.
class GroundDecal : public Feature {
public:
    class Model : public orvek::scene::SimpleModel {
    public:
        Model(orvek::scene::Scene& scene, const tarsune::world::Territory& territory, int tiling);
        void bind(orvek::video::Material* material) override;
        // (column, row, column mod tiling, row mod tiling), half a column more in odd rows.
        orvek::core::Vector getMaskUniform() const;

    private:
        const tarsune::world::Territory& territory;
        int tiling;
    };

    GroundDecal(WorldScene& scene, const tarsune::world::Territory& territory, const std::string& material,
                int tiling);

    // Moves the decal to the material: one registration in the ground queue.
    void setMaterial(const std::string& material);
    Model& getModel() const { return *model; }

private:
    Model* model;
};

} // namespace tarsune::client::scene::feature
