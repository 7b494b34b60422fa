/*
 * Converts between tile coordinates and world positions on a map of staggered rows whose opposite
 * edges join, and measures distance and sight on it. A difference between two points is first
 * brought to the near side of the map's edges, by the dimension in the world's parameters. Tile
 * distance then shears the staggered rows into a skewed grid, where steps can be counted from the
 * two differences alone. The line of sight builds on both, walking along the wrapped position
 * difference in as many steps as the tile distance.
 */
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "game/Core/Data.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

// The world's geometry: positions, wrapped coordinates, tile distances and lines of sight.

namespace {

// Round half away from zero, as an integer.
int roundToInt(double value) {
    return static_cast<int>(std::round(value));
}

} // namespace

// Geometry.

orvek::core::Vector World::getPosition(const orvek::core::Vector& coordinates) const {
    // A tile is 256 wide and a row 222 high, and the halves added lead to the tile's centre. Odd
    // rows stand half a tile further right: (2, 1) gives x = 512 + 128 + 128 = 768 and y = 222 +
    // 111 = 333.
    double x = static_cast<double>(coordinates.getX()) * 256.0 + 128.0;
    const double y = static_cast<double>(coordinates.getY()) * 222.0 + 111.0;
    if (roundToInt(coordinates.getY()) % 2 == 1) {
        x += 128.0;
    }
    return orvek::core::Vector(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f);
}

orvek::core::Vector World::getCoordinatesByPosition(const orvek::core::Vector& position) const {
    // Undoes getPosition: (768, 333) gives row 1 and column 2.5, less 0.5 for the odd row, so (2,
    // 1). The row has to be known first because it decides the column's shift. The result is not
    // wrapped and may lie off the map.
    const float row = static_cast<float>(static_cast<double>(position.getY()) / 222.0 - 0.5);
    float column = static_cast<float>(static_cast<double>(position.getX()) / 256.0 - 0.5);
    if (std::abs(roundToInt(row)) % 2 == 1) {
        column -= 0.5f;
    }
    return orvek::core::Vector(std::round(column), std::round(row), 0.0f, 1.0f);
}

orvek::core::Vector World::getCoordinatesWrapped(const orvek::core::Vector& coordinates) const {
    const orvek::core::Vector& dimension = parameters->getDimension();
    const float width = dimension.getX();
    const float height = dimension.getY();
    float x = coordinates.getX();
    float y = coordinates.getY();
    // A map without tiles has nothing to wrap around.
    if (width >= 1.0f) {
        x = std::fmod(x, width);
        // fmod keeps the sign of its first operand, so at width 10 a column of -1 stays -1 and
        // needs the width added to become 9.
        if (x < 0.0f) {
            x += width;
        }
    }
    if (height >= 1.0f) {
        y = std::fmod(y, height);
        if (y < 0.0f) {
            y += height;
        }
    }
    return orvek::core::Vector(x, y, 0.0f, 1.0f);
}

orvek::core::Vector World::getDeltaCoordinatesWrapped(const orvek::core::Vector& from,
                                                      const orvek::core::Vector& to) const {
    const orvek::core::Vector& dimension = parameters->getDimension();
    int dx = static_cast<int>(to.getX() - from.getX());
    int dy = static_cast<int>(to.getY() - from.getY());
    const int width = static_cast<int>(dimension.getX());
    const int height = static_cast<int>(dimension.getY());
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    // At width 10, going from column 1 to 9 gives 8, which becomes -2 across the edge. One
    // correction is enough only when both points are on the map. A difference of exactly half the
    // width changes sign.
    if (dx >= halfWidth) {
        dx -= width;
    } else if (dx <= -halfWidth) {
        dx += width;
    }
    if (dy >= halfHeight) {
        dy -= height;
    } else if (dy <= -halfHeight) {
        dy += height;
    }
    return orvek::core::Vector(static_cast<float>(dx), static_cast<float>(dy), 0.0f, 1.0f);
}

orvek::core::Vector World::getDeltaPositionWrapped(const orvek::core::Vector& from,
                                                   const orvek::core::Vector& to) const {
    const orvek::core::Vector& dimension = parameters->getDimension();
    double dx = static_cast<double>(to.getX()) - static_cast<double>(from.getX());
    const double width = static_cast<double>(dimension.getX()) * 256.0;
    // Unlike the tile version, a difference of exactly half the map keeps its sign here.
    if (dx > width * 0.5) {
        dx -= width;
    } else if (dx < -width * 0.5) {
        dx += width;
    }
    double dy = static_cast<double>(to.getY()) - static_cast<double>(from.getY());
    const double height = static_cast<double>(dimension.getY()) * 222.0;
    if (dy > height * 0.5) {
        dy -= height;
    } else if (dy < -height * 0.5) {
        dy += height;
    }
    return orvek::core::Vector(static_cast<float>(dx), static_cast<float>(dy), 0.0f, 1.0f);
}

// Changes both arguments in place: second moves to its copy nearest first, possibly to negative
// coordinates, then both are sheared. The wrap must come before the shear, since the shear depends
// on the row that second ends up in.
void World::transformToWrappedSheerCoordinates(orvek::core::Vector& first, orvek::core::Vector& second) const {
    const orvek::core::Vector& dimension = parameters->getDimension();
    const int dx = static_cast<int>(second.getX() - first.getX());
    const int dy = static_cast<int>(second.getY() - first.getY());
    const int width = static_cast<int>(dimension.getX());
    const int height = static_cast<int>(dimension.getY());
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    if (dx >= halfWidth) {
        second[0] -= static_cast<float>(width);
    } else if (dx <= -halfWidth) {
        second[0] += static_cast<float>(width);
    }
    if (dy >= halfHeight) {
        second[1] -= static_cast<float>(height);
    } else if (dy <= -halfHeight) {
        second[1] += static_cast<float>(height);
    }
    // Taking off one column for every two rows straightens the stagger. floor rather than
    // truncation keeps this right for rows below zero: row -1 gives -1, so the column grows by
    // one.
    first[0] -= std::floor(first.getY() * 0.5f);
    second[0] -= std::floor(second.getY() * 0.5f);
}

unsigned int World::getTileDistance(const orvek::core::Vector& from, const orvek::core::Vector& to) const {
    orvek::core::Vector a = from;
    orvek::core::Vector b = to;
    transformToWrappedSheerCoordinates(a, b);
    const int dx = static_cast<int>(b.getX() - a.getX());
    const int dy = static_cast<int>(b.getY() - a.getY());
    // In sheared coordinates a single step can change x and y in opposite directions but not in
    // the same one. Differences of equal sign therefore add up: (0, 0) to (2, 3) on a large map
    // shears to (1, 3), which is 4 steps. Otherwise the larger one counts.
    if ((dx > 0 && dy > 0) || (dx < 0 && dy < 0)) {
        return static_cast<unsigned int>(std::abs(dx + dy));
    }
    return static_cast<unsigned int>(std::max(std::abs(dx), std::abs(dy)));
}

unsigned int World::getTileDistance(const Territory& from, const Territory& to) const {
    return getTileDistance(from.getCoordinates(), to.getCoordinates());
}

void World::getLineOfSight(const Territory& from, const Territory& to, double budget, bool& explored,
                           bool& sighted) const {
    explored = false;
    sighted = false;
    const unsigned int distance = getTileDistance(from, to);
    if (distance == 0) {
        return;
    }
    const orvek::core::Vector& centre = from.getPosition();
    const orvek::core::Vector delta = getDeltaPositionWrapped(centre, to.getPosition());
    // The cross product with the z axis gives a vector square to the line. Both rays leave the
    // centre and end a little to either side of the target's centre, so one can pass where the
    // other is blocked.
    orvek::core::Vector side = delta.getCrossProduct(orvek::core::Vector(0.0f, 0.0f, 1.0f, 1.0f));
    side.normalize();
    side = side * static_cast<float>(Territory::HALF_HEIGHT * 0.5);
    const orvek::core::Vector rays[2] = {delta - side, delta + side};
    double budgets[2] = {budget, budget};
    const float step = 1.0f / static_cast<float>(distance);
    for (unsigned int i = 1; i <= distance; ++i) {
        const float t = static_cast<float>(i) * step;
        for (int ray = 0; ray < 2; ++ray) {
            if (budgets[ray] <= 0.0) {
                continue;
            }
            const orvek::core::Vector point = centre + rays[ray] * t;
            const Territory& crossed = territoryManager->getByCoordinates(getCoordinatesByPosition(point));
            if (&crossed == &to) {
                explored = true;
            }
            // Entering a tile costs 1, or 2 if it obstructs sight, the target included; the
            // starting tile is free. With a budget of 2, an open tile and then an obstructing
            // target leave 1 and then -1: explored but not sighted.
            budgets[ray] -= crossed.isObstructingSight() ? 2.0 : 1.0;
            // A ray that runs out before the target is reached is set below zero, because exactly
            // 0 counts as sighted further down.
            if (budgets[ray] <= 0.0 && !explored) {
                budgets[ray] = -1.0;
            }
        }
        if (explored) {
            sighted = budgets[0] >= 0.0 || budgets[1] >= 0.0;
            return;
        }
        if (budgets[0] <= 0.0 && budgets[1] <= 0.0) {
            return;
        }
    }
}

} // namespace tarsune::world
