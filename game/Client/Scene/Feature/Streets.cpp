/*
 * Derives street pieces from the blocks of a Buildings object, which is held by reference and must
 * outlive this one. Each refresh() starts with an empty node map, lets buildNodes() count how
 * often a grid point is touched, and hands the counts to buildMesh(), which places a piece where
 * the count is at least two. Nothing is kept between refreshes except the mesh.
 */
#include "game/Client/Scene/Feature/Streets.h"

#include "engine/Core/Rand.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Video/Mesh.h"
#include "game/Client/Scene/Feature/Buildings.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

Streets::Streets(WorldScene& scene, const tarsune::world::Territory& territory, const Buildings& buildings)
    : Feature(scene, territory, nullptr), buildings(buildings) {
    model = scene.getFactory()->createSimpleModel();
    addChild(model);
    model->addToRenderQueue(WorldScene::RenderQueueID::ROADS, "Modifications/Streets", 0);
    createMergedMesh("Streets");
    model->setMesh(getMerged().getName());
    refresh();
}

Streets::~Streets() = default;

void Streets::refresh() {
    Nodes nodes;
    buildNodes(nodes);
    buildMesh(nodes);
}

void Streets::addNode(const Vector& point, Nodes& nodes) {
    // A new key starts at 0, so the first touch gives 1. Points merge only when their x, y and z
    // are exactly equal.
    ++nodes[point];
}

void Streets::buildNodes(Nodes& nodes) const {
    for (const Buildings::Block& block : buildings.getBlocks()) {
        if (block.tier == 0) {
            continue;
        }
        const Vector& c = block.coordinates;
        // Blocks at (3, 5) and (5, 5) both touch (4, 5), which reaches 2 and gets a piece; (2, 5)
        // stays at 1 and gets none.
        for (const Vector& step : {Vector(0.0f, 1.0f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f, 0.0f),
                                   Vector(0.0f, -1.0f, 0.0f, 0.0f), Vector(-1.0f, 0.0f, 0.0f, 0.0f)}) {
            addNode(Vector(c.getX() + step.getX(), c.getY() + step.getY(), 0.0f, 1.0f), nodes);
        }
    }
    // The centre counts as one touch, so a single block beside it is enough for a piece there.
    // Without occupied blocks the map stays empty.
    if (!nodes.empty()) {
        const Vector centre = Topography::getHeightfieldCoordinatesByPosition2D(getTerritory().getPosition());
        addNode(Vector(centre.getX(), centre.getY(), 0.0f, 1.0f), nodes);
    }
}

void Streets::buildMesh(const Nodes& nodes) {
    orvek::video::Mesh& mesh = getMerged().getMesh();
    mesh.getVertices().clear();
    const Topography& topography = getWorldScene().getTopography();
    for (const auto& [node, count] : nodes) {
        if (count <= 1) {
            continue;
        }
        // The variant is drawn anew on each refresh, so a street may change its look.
        const std::string piece = "Modifications/Streets" + std::to_string(orvek::core::getThreadRand()._get(0u, 2u));
        Vector p = topography.getPositionByHeightfieldCoordinates(node) - getTerritory().getPosition();
        p.setW(1.0f);
        mesh.add(getMerged().getPiece(piece), MergedMesh::getPieceTransformation(p, 0.0f));
    }
    getMerged().drape();
    mesh.build();
}

} // namespace tarsune::client::scene::feature
