/*
 * Keeps one merged road mesh in step with the roads of a territory and its neighbours. The
 * constructor creates the mesh, links it to the model by name and calls refresh(), which empties
 * and refills that same mesh, so later refreshes need no new model. Because a piece depends on the
 * neighbour's roads too, a change in one territory alters the result of refresh() in those around
 * it.
 */
#include "game/Client/Scene/Feature/Roads.h"

#include "engine/Core/Math.h"
#include "engine/Core/Matrix.h"
#include "engine/Core/Rand.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Video/Mesh.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Vector;

Roads::Roads(WorldScene& scene, const tarsune::world::Territory& territory) : Feature(scene, territory, nullptr) {
    model = scene.getFactory()->createSimpleModel();
    addChild(model);
    model->addToRenderQueue(WorldScene::RenderQueueID::ROADS, "Modifications/Road", 0);
    createMergedMesh("Roads");
    model->setMesh(getMerged().getName());
    refresh();
}

Roads::~Roads() = default;

bool Roads::hasRoads(const tarsune::world::Territory& territory) {
    tarsune::world::Feature::Roads roads;
    territory.modifyRoads(roads);
    return !roads.material.empty();
}

unsigned int Roads::getDirection(const tarsune::world::Territory& from, const tarsune::world::Territory& to) {
    for (unsigned int d = 0; d < 6; ++d) {
        // Territories are compared by address, so both must be the world's own objects and not
        // copies.
        if (&from.getNeighbor(d) == &to) {
            return d;
        }
    }
    return 6;
}

void Roads::refresh() {
    orvek::video::Mesh& mesh = getMerged().getMesh();
    mesh.getVertices().clear();
    // Building the emptied mesh makes roads drawn earlier disappear.
    if (!hasRoads(getTerritory())) {
        mesh.build();
        return;
    }
    bool placed = false;
    for (const tarsune::world::Territory* neighbor : getTerritory().getNeighbors()) {
        if (neighbor == nullptr) {
            continue;
        }
        const unsigned int d = getDirection(getTerritory(), *neighbor);
        if (d > 5) {
            continue;
        }
        std::string piece;
        // Opposite directions share a piece, and the second half is turned by 180 degrees: 1 and 4
        // both give RoadDiagonalRight, at 0 and 180. Directions 2 and 5 pick a random straight
        // variant, so its look may change on a refresh.
        switch (d % 3) {
        case 0:
            piece = "Modifications/RoadDiagonalLeft";
            break;
        case 1:
            piece = "Modifications/RoadDiagonalRight";
            break;
        default:
            piece = "Modifications/Road" + std::to_string(orvek::core::getThreadRand()._get(0u, 3u));
            break;
        }
        if (hasRoads(*neighbor)) {
            mesh.add(getMerged().getPiece(piece),
                     MergedMesh::getPieceTransformation(Vector(0.0f, 0.0f, 0.0f, 1.0f), d < 3 ? 0.0f : 180.0f));
            placed = true;
        }
    }
    if (!placed) {
        orvek::core::Matrix identity;
        identity.setIdentity();
        mesh.add(getMerged().getPiece("Modifications/RoadCenter"), identity);
    }
    // Draping comes after the last piece is added and before the build, so that the built mesh has
    // the draped vertices.
    getMerged().drape();
    mesh.build();
}

} // namespace tarsune::client::scene::feature
