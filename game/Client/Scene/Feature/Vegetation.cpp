/*
 * Plants a territory's vegetation as one merged mesh, built once from the constructor. Scattered
 * points are sorted by row, filtered by height and slope, and the remaining ones get a random
 * size, turn and plant. The draws come from a generator seeded with the territory's ID, so the
 * order of points and draws decides the layout. Filtered points are not replaced, which makes the
 * computed count an upper limit.
 */
#include "game/Client/Scene/Feature/Vegetation.h"

#include <algorithm>
#include <tuple>
#include <utility>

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

Vegetation::Vegetation(WorldScene& scene, const tarsune::world::Territory& territory,
                       const tarsune::world::Feature& feature)
    : Feature(scene, territory, &feature) {
    createMergedMesh("Vegetation");
    model = scene.getFactory()->createSimpleModel();
    addChild(model);
    model->setMesh(getMerged().getName());
    model->addToRenderQueue(WorldScene::RenderQueueID::VEGETATION, "Vegetation", 100);
    model->addToRenderQueue(WorldScene::RenderQueueID::SHADOW, "VegetationDepth", 0);
    build();
}

Vegetation::~Vegetation() = default;

void Vegetation::build() {
    orvek::video::Mesh& mesh = getMerged().getMesh();
    mesh.getVertices().clear();
    tarsune::world::Feature::Vegetation vegetation;
    getTerritory().modifyVegetation(vegetation);
    const std::vector<std::string>& plants = vegetation.getPlants();
    if (plants.empty()) {
        mesh.build();
        return;
    }
    const Topography& topography = getWorldScene().getTopography();
    const Vector centre = Topography::getHeightfieldCoordinatesByPosition2D(getTerritory().getPosition());
    orvek::core::Rand& random = orvek::core::getThreadRand();
    random.seed(getTerritory().getID() + SEED_OFFSET);
    const unsigned int n = random._get(std::min(vegetation.getPlantsMin(), vegetation.getPlantsMax()),
                                       std::max(vegetation.getPlantsMin(), vegetation.getPlantsMax()));
    const double product = vegetation.getDensityModifier() * double(n);
    // The fraction is cut off: 0.5 times 7 plants gives 3. The test also keeps a negative product
    // from the cast to unsigned, which would be undefined.
    const unsigned int count = product > 0.0 ? static_cast<unsigned int>(product) : 0u;
    // Each point with its row coordinate, drawn from the farthest row to the nearest.
    std::vector<std::pair<float, Vector>> points;
    for (const Vector& point : scatter(centre, count)) {
        points.emplace_back(Math::getPointPlaneDistance(point, Vector(0.0f, 0.0f, 0.0f, 1.0f),
                                                        Vector(0.0f, 1.0f, 0.0f, 1.0f)),
                            point);
    }
    // Ties in the row are settled by x, y and z. std::sort gives no fixed order for equal
    // elements, and a changed order would hand the seeded draws to other points.
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return std::make_tuple(a.first, a.second.getX(), a.second.getY(), a.second.getZ()) <
               std::make_tuple(b.first, b.second.getX(), b.second.getY(), b.second.getZ());
    });
    const float scaleMin = float(std::min(vegetation.getScaleMin(), vegetation.getScaleMax()));
    const float scaleMax = float(std::max(vegetation.getScaleMin(), vegetation.getScaleMax()));
    const unsigned int last = static_cast<unsigned int>(plants.size() - 1);
    // The lean depends only on the camera angle, so one matrix serves the whole loop.
    const orvek::core::Matrix lean = Math::getRotation(Vector(1.0f, 0.0f, 0.0f, 1.0f), -WorldScene::getCameraAngle());
    for (auto entry = points.rbegin(); entry != points.rend(); ++entry) {
        const Vector ground = topography.getPositionByHeightfieldCoordinates(entry->second);
        // Points at or below the water and in the top tenth of the height range are dropped before
        // any draw, so they use up no random numbers. The negated test also drops a height that is
        // not a number.
        if (!(ground.getZ() > Topography::WATER) || ground.getZ() >= 0.9f * Topography::HEIGHT) {
            continue;
        }
        const float slope = topography.getSlopeByHeightfieldCoordinates(entry->second);
        // The limit is drawn per point, which gives a ragged edge instead of a sharp line: a slope
        // of 1 passes, 3 is dropped, and 2 depends on the draw.
        if (!(slope < random._get(1.5f, 2.5f))) {
            continue;
        }
        const float s = random._get(scaleMin, scaleMax);
        // The turn stays within 5 degrees because it acts after the lean; a full turn would point
        // the lean in arbitrary directions.
        const float turn = random._get(-5.0f, 5.0f);
        const Vector at = ground - getTerritory().getPosition() + Vector(0.0f, 0.0f, 2.0f, 0.0f);
        const orvek::core::Matrix transformation = Math::getTranslation(Vector(at.getX(), at.getY(), at.getZ(), 1.0f)) *
                                                   Math::getRotation(Vector(0.0f, 0.0f, 1.0f, 1.0f), turn) * lean *
                                                   Math::getScale(Vector(s, s, s, 1.0f));
        const unsigned int i = random._get(0u, last);
        mesh.add(getMerged().getPiece("Vegetation/" + plants[i]), transformation);
    }
    mesh.build();
}

} // namespace tarsune::client::scene::feature
