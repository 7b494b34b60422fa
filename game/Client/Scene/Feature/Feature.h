#pragma once

#include <string>
#include <vector>

#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"
#include "engine/Scene/Container.h"

namespace orvek::video {
class Mesh;
}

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
    // Tiles are 256 by 222 map units; piece meshes are made for square cells.
    static constexpr float TILE_PROPORTION = 222.0f / 256.0f;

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

    // translation(p) * scale(1, 222/256, 1) * rotation about z by degrees.
    static orvek::core::Matrix getPieceTransformation(const orvek::core::Vector& position, float degrees);

protected:
    // Makes an empty mesh of the feature layout (position 3, texture
    // coordinate 2, normal 3, tangent 4) and registers it under the kind and
    // the territory's coordinate text. A name another view holds already gets a
    // number of its own appended, so two views never share (and delete) one mesh.
    orvek::video::Mesh& createDynamicMesh(const std::string& kind);
    // Removes and deletes the mesh made by createDynamicMesh; safe to call twice.
    void removeDynamicMesh();
    orvek::video::Mesh* getDynamicMesh() const { return dynamicMesh; }
    const std::string& getDynamicMeshName() const { return dynamicMeshName; }

    // Moves every vertex of the mesh onto the territory's ground vertex of the
    // nearest cell, 1 unit above it, with that vertex's normal and tangent.
    void drape(orvek::video::Mesh& mesh) const;
    // The mesh of the mesh registry by name; throws for an unknown name.
    orvek::video::Mesh& getMesh(const std::string& name) const;


private:
    orvek::video::Mesh* dynamicMesh = nullptr;
    std::string dynamicMeshName;
    const tarsune::world::Feature* worldFeature;
    WorldScene& worldScene;
    const tarsune::world::Territory& territory;
};

} // namespace tarsune::client::scene::feature
