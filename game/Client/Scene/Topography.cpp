/*
 * Composes the relief of the map and answers height, normal and slope queries on it. build() sizes
 * the heightfield from the world's dimension, has stamp() raise it under the territories, then
 * derives normals, tangents and slopes, so it comes before any query. Queries by map position are
 * first converted to heightfield coordinates, where samples are interpolated. The clamped variants
 * lift heights below the water level, which works out at 0, up to it.
 */
#include "game/Client/Scene/Topography.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Logger.h"
#include "game/Client/Scene/Heightfield.h"
#include "game/Client/Scene/HeightfieldManager.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/World.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

Topography::Topography(WorldScene& scene, HeightfieldManager& heightfieldManager)
    : Topography(scene.getWorld(), heightfieldManager) {}

Topography::Topography(tarsune::world::World& world, HeightfieldManager& heightfieldManager)
    : heightfield(std::make_unique<Heightfield>("", "")), heightfieldManager(heightfieldManager), world(world) {}

Topography::~Topography() = default;

// Each feature's ground modifies one running record, so a later feature works on what earlier ones
// left. Null features and features without ground are passed over.
tarsune::world::Feature::Ground Topography::getGround(const tarsune::world::Territory& territory) {
    tarsune::world::Feature::Ground combined;
    for (const tarsune::world::Feature* feature : territory.getFeatures()) {
        if (feature != nullptr && feature->getGround() != nullptr) {
            feature->getGround()->modify(combined);
        }
    }
    return combined;
}

void Topography::build() {
    const Vector dimension = world.getParameters().getDimension();
    // Eight samples per territory each way: a world of 40 by 20 territories gets 320 by 160
    // samples.
    heightfield->setDimension(Vector(dimension.getX() * CELLS, dimension.getY() * CELLS, 0.0f, 1.0f), 0.0f);
    if (heightfield->isEmpty()) {
        return;
    }
    for (const tarsune::world::Territory* territory : world.getTerritoryManager().getItems()) {
        if (territory == nullptr) {
            continue;
        }
        const tarsune::world::Feature::Ground ground = getGround(*territory);
        for (const tarsune::world::Feature::Heightfield& entry : ground.getHeightfields()) {
            stamp(territory->getCoordinates(), entry);
        }
    }
    // The stamps must all be in by now, since stamp() writes heights and derives nothing from
    // them. The scale is the full height over the shorter cell side, 256 / 27.75 or about 9.2.
    const float scale = HEIGHT / std::min(CELL_WIDTH, CELL_HEIGHT);
    heightfield->calculateNormals(scale);
    heightfield->calculateTangents();
    heightfield->calculateSlopes(scale);
}

void Topography::stamp(const Vector& coordinates, const tarsune::world::Feature::Heightfield& entry) {
    const Heightfield* terrain = heightfieldManager.contains(entry.name);
    const Heightfield* mask = heightfieldManager.contains(entry.maskName);
    if (terrain == nullptr || mask == nullptr || terrain->isEmpty() || mask->isEmpty()) {
        ORVEK_WARNING("Skipping the height stamp \"" + entry.name + "\" with the mask \"" + entry.maskName +
                      "\": " + (terrain == nullptr || mask == nullptr ? "no such heightfield." : "it did not load."));
        return;
    }
    const int c = static_cast<int>(std::round(coordinates.getX()));
    const int r = static_cast<int>(std::round(coordinates.getY()));
    // Odd rows sit half a territory, 4 samples, further along x. The abs() is needed because -1 %
    // 2 is -1 in C++, which would miss odd rows below zero.
    const float odd = (std::abs(r) % 2 == 1) ? 1.0f : 0.0f;
    // The low two bits pick one of 4 by 4 tiles, so the pattern repeats every four territories,
    // also below zero: column 5 takes tile 1, column -1 tile 3.
    const float cm = static_cast<float>(c & 3);
    const float rm = static_cast<float>(r & 3);
    const Vector worldOrigin(8.0f * c + 4.0f * odd, 8.0f * r);
    const Vector terrainOrigin(8.0f * cm + 4.0f * odd, 8.0f * rm);
    // A whole-number border, so that reads and writes meet the same samples.
    const float border = std::floor((entry.maskSize - 8.0f) * 0.5f);
    // With a mask size of 16 the border is 4: the loops run from -4 to 12, so the stamp reaches 4
    // samples past its territory, and the mask is read from 0 to 16 within its tile.
    const Vector maskOrigin(entry.maskSize * cm + border, entry.maskSize * rm + border);
    for (float row = -border; row <= border + 8.0f; row += 1.0f) {
        for (float column = -border; column <= border + 8.0f; column += 1.0f) {
            const Vector offset(column, row, 0.0f, 0.0f);
            const Vector at = worldOrigin + offset;
            const float current = heightfield->getValue(at);
            const float height = entry.min + (entry.max - entry.min) * terrain->getValue(terrainOrigin + offset);
            const float cap = entry.maskMin + (entry.maskMax - entry.maskMin) * mask->getValue(maskOrigin + offset);
            // With 0.4 present, a height of 0.7 and a cap of 0.5, 0.5 is stored. As the maximum
            // wins, overlapping stamps give the same relief in whichever order they come.
            heightfield->setValue(at, std::max(current, std::min(height, cap)));
        }
    }
}

Vector Topography::getHeightfieldCoordinatesByPosition2D(const Vector& position) {
    // Samples lie at cell centres, hence the half: x = 16 on 32-unit cells gives 0.5 - 0.5 = 0,
    // the first sample.
    return Vector(position.getX() / CELL_WIDTH - 0.5f, position.getY() / CELL_HEIGHT - 0.5f, position.getZ(),
                  position.getW());
}

Vector Topography::getFlatPositionByHeightfieldCoordinates(const Vector& coordinates) {
    return Vector((coordinates.getX() + 0.5f) * CELL_WIDTH, (coordinates.getY() + 0.5f) * CELL_HEIGHT,
                  coordinates.getZ(), coordinates.getW());
}

float Topography::getHeightByHeightfieldCoordinates(const Vector& coordinates) const {
    if (heightfield->isEmpty()) {
        return BASE;
    }
    // A sample of 0.25 gives 0.25 * 256 - 128 = -64, which the clamped getters raise to 0.
    return heightfield->getInterpolatedValue(coordinates) * HEIGHT + BASE;
}

float Topography::getHeightByPosition2D(const Vector& position) const {
    return getHeightByHeightfieldCoordinates(getHeightfieldCoordinatesByPosition2D(position));
}

float Topography::getClampedHeightByPosition2D(const Vector& position) const {
    return std::max(WATER, getHeightByPosition2D(position));
}

Vector Topography::getPositionByPosition2D(const Vector& position) const {
    Vector result = position;
    result.setZ(getHeightByPosition2D(position));
    return result;
}

Vector Topography::getClampedPositionByPosition(const Vector& position) const {
    Vector result = position;
    result.setZ(getClampedHeightByPosition2D(position));
    return result;
}

Vector Topography::getPositionByHeightfieldCoordinates(const Vector& coordinates) const {
    Vector result = getFlatPositionByHeightfieldCoordinates(coordinates);
    result.setZ(getHeightByHeightfieldCoordinates(coordinates));
    return result;
}

Vector Topography::getClampedPositionByHeightfieldCoordinates(const Vector& coordinates) const {
    Vector result = getPositionByHeightfieldCoordinates(coordinates);
    result.setZ(std::max(WATER, result.getZ()));
    return result;
}

Vector Topography::getNormalByPosition2D(const Vector& position) const {
    if (heightfield->isEmpty()) {
        return Vector(0.0f, 0.0f, 1.0f, 1.0f);
    }
    return heightfield->getInterpolatedNormal(getHeightfieldCoordinatesByPosition2D(position));
}

float Topography::getSlopeByHeightfieldCoordinates(const Vector& coordinates) const {
    return heightfield->isEmpty() ? 0.0f : heightfield->getInterpolatedSlope(coordinates);
}

Vector Topography::getTerritoryCoordinatesByPosition(const Vector& position) {
    float u = position.getX() / static_cast<float>(tarsune::world::Territory::WIDTH) - 0.5f;
    const float w = position.getY() / static_cast<float>(tarsune::world::Territory::HEIGHT) - 0.5f;
    // Undoes the half-territory shift of odd rows before u is rounded. The point (768, 333) gives
    // u = 2.5 and w = 1, so u drops to 2 and the territory is (2, 1).
    if (static_cast<long>(std::abs(std::round(w))) % 2 == 1) {
        u -= 0.5f;
    }
    return Vector(std::round(u), std::round(w), 0.0f, 1.0f);
}

} // namespace tarsune::client::scene
