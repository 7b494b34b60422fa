/*
 * Turns the rocks description of a territory into one static mesh. The constructor sets up the
 * mesh and the model that shows it by name, in a colour and a shadow queue, then build() fills it.
 * The generator is seeded first, and the count, sizes, angles and pieces are drawn from it in a
 * fixed order; adding, removing or reordering a draw changes the layout of existing territories.
 */
#include "game/Client/Scene/Feature/Rocks.h"

#include <algorithm>

#include "engine/Core/Math.h"
#include "engine/Core/Rand.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Video/Mesh.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"

namespace tarsune::client::scene::feature {

using orvek::core::Math;
using orvek::core::Vector;

Rocks::Rocks(WorldScene& scene, const tarsune::world::Territory& territory, const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature) {
    createMergedMesh("Rocks");
    model = scene.getFactory()->createSimpleModel();
    addChild(model);
    model->setMesh(getMerged().getName());
    model->addToRenderQueue(WorldScene::RenderQueueID::OPAQUE, "Rocks", 0);
    model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "SimpleModelDepth", 0);
    build();
}

Rocks::~Rocks() = default;

void Rocks::build() {
    orvek::video::Mesh& mesh = getMerged().getMesh();
    mesh.getVertices().clear();
    tarsune::world::Feature::Rocks rocks;
    getTerritory().modifyRocks(rocks);
    if (rocks.meshes.empty()) {
        mesh.build();
        return;
    }
    const Topography& topography = getWorldScene().getTopography();
    const Vector centre = Topography::getHeightfieldCoordinatesByPosition2D(getTerritory().getPosition());
    orvek::core::Rand& random = orvek::core::getThreadRand();
    // Territory 12 seeds with 312. The thread's generator stays in this sequence afterwards, so
    // later draws on the thread continue from it.
    random.seed(getTerritory().getID() + SEED_OFFSET);
    const unsigned int count =
        random._get(std::min(rocks.countMin, rocks.countMax), std::max(rocks.countMin, rocks.countMax));
    const std::vector<Vector> points = scatter(centre, count);
    const float scaleMin = float(std::min(rocks.scaleMin, rocks.scaleMax));
    const float scaleMax = float(std::max(rocks.scaleMin, rocks.scaleMax));
    // The early return for an empty list keeps this subtraction from wrapping around.
    const unsigned int last = static_cast<unsigned int>(rocks.meshes.size() - 1);
    for (auto point = points.rbegin(); point != points.rend(); ++point) {
        const Vector ground = topography.getPositionByHeightfieldCoordinates(*point);
        const float s = random._get(scaleMin, scaleMax);
        const float angle = random._get(0.0f, 360.0f);
        // The position is relative to the territory and raised 2 units above the ground.
        const Vector at = ground - getTerritory().getPosition() + Vector(0.0f, 0.0f, 2.0f, 0.0f);
        // With column vectors the rightmost factor acts first: the rock is scaled, turned about
        // the vertical axis, then moved, so neither scale nor turn shifts its place.
        const orvek::core::Matrix transformation = Math::getTranslation(Vector(at.getX(), at.getY(), at.getZ(), 1.0f)) *
                                                   Math::getRotation(Vector(0.0f, 0.0f, 1.0f, 1.0f), angle) *
                                                   Math::getScale(Vector(s, s, s, 1.0f));
        const unsigned int i = random._get(0u, last);
        mesh.add(getMerged().getPiece("Rocks/" + rocks.meshes[i]), transformation);
    }
    mesh.build();
}

} // namespace tarsune::client::scene::feature
