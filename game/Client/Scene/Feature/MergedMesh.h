#pragma once

#include <string>

#include "engine/Core/Matrix.h"
#include "engine/Core/Vector.h"

namespace orvek::video {
class Mesh;
class Video;
} // namespace orvek::video

namespace tarsune::world {
class Territory;
}

namespace tarsune::client::scene::feature {

// A territory's mesh that a feature view merges pieces of the mesh registry
// into: empty in the feature layout (position 3, texture coordinate 2, normal
// 3, tangent 4), registered under the kind and the territory's coordinate text
// while it lives. A name another view holds already gets a number of its own
// appended, so two views never share (and delete) one mesh.
class MergedMesh {
public:
    // Tiles are 256 by 222 map units; piece meshes are made for square cells.
    static constexpr float TILE_PROPORTION = 222.0f / 256.0f;

    MergedMesh(orvek::video::Video& video, const tarsune::world::Territory& territory, const std::string& kind);
    // Removes the mesh from the registry and deletes it, unless another took its name.
    ~MergedMesh();
    MergedMesh(const MergedMesh&) = delete;
    MergedMesh& operator=(const MergedMesh&) = delete;

    orvek::video::Mesh& getMesh() const { return *mesh; }
    const std::string& getName() const { return name; }
    // The piece of the mesh registry by name; throws for an unknown name.
    orvek::video::Mesh& getPiece(const std::string& pieceName) const;
    // Moves every vertex onto the territory's ground vertex of the nearest
    // cell, 1 unit above it, with that vertex's normal and tangent.
    void drape() const;

    // translation(p) * scale(1, 222/256, 1) * rotation about z by degrees.
    static orvek::core::Matrix getPieceTransformation(const orvek::core::Vector& position, float degrees);

private:
    orvek::video::Video& video;
    const tarsune::world::Territory& territory;
    orvek::video::Mesh* mesh = nullptr;
    std::string name;
};

} // namespace tarsune::client::scene::feature
