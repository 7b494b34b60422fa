/*
 * Works out from the camera's frustum which territories and units are in view. The steps of
 * update() build on one another: the frustum is extracted first, cullTerritories() fills the
 * visibility set from it, and cullUnits() walks that set. The results stay in the members for the
 * getters until the next update replaces them. IDs double as indexes into the visibility vectors,
 * so these are sized anew on each pass.
 */
#include "game/Client/Scene/CullManager.h"

#include <cmath>

#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/PerspectiveCamera.h"
#include "game/Client/Scene/Topography.h"
#include "game/Client/Scene/Unit/UnitView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/TerritoryManager.h"
#include "game/World/Unit.h"
#include "game/World/UnitManager.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::scene {

using orvek::core::Vector;

CullManager::CullManager(WorldScene& scene)
    : orvek::scene::Component(scene, Vector(0.0f, 0.0f, 0.0f, 1.0f)), worldScene(scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    scene.getWorld().addReceiver(this);
}

CullManager::~CullManager() = default;

void CullManager::onMessage(const orvek::core::Message& message) {
    if (message.getSender() == &worldScene.getWorld() &&
        message.getType() == tarsune::world::WorldMessage::WORLD_DESTROYED) {
        // The set holds IDs of the destroyed world's territories; emptied, it leaves
        // hasVisibleUnitOrOperationWithStallingState() nothing to look up.
        visibilitySet.clear();
        visibilityVector.clear();
    }
}

void CullManager::update(unsigned int) {
    frustum.extract(worldScene.getCamera());
    cullTerritories();
    updateFrustumVertices();
    cullUnits();
}

void CullManager::cullTerritories() {
    tarsune::world::World& world = worldScene.getWorld();
    const Vector& dimension = world.getParameters().getDimension();
    const int width = static_cast<int>(dimension.getX());
    const int height = static_cast<int>(dimension.getY());
    visibilitySet.clear();
    // One flag per tile: 20 by 10 tiles give 200. The clamp to 0 keeps a negative dimension from
    // turning into a huge unsigned size, and resetting before the return leaves no old results for
    // an empty world.
    visibilityVector.assign(std::size_t(std::max(0, width)) * std::size_t(std::max(0, height)), false);
    if (width <= 0 || height <= 0) {
        return;
    }
    const orvek::core::Box& box = frustum.getBoundingBox();
    // Rounding outward takes in tiles the box only touches: x from -300 to 700 gives columns -2 to
    // 3. Columns and rows beyond the world's edges are kept on purpose, as they stand for tiles
    // seen across the seam.
    const int lowX = static_cast<int>(std::floor(box.getMinCorner().getX() / 256.0f));
    const int lowY = static_cast<int>(std::floor(box.getMinCorner().getY() / 222.0f));
    const int highX = static_cast<int>(std::ceil(box.getMaxCorner().getX() / 256.0f));
    const int highY = static_cast<int>(std::ceil(box.getMaxCorner().getY() / 222.0f));
    const std::vector<Vector>& centres = frustum.getCenterPoints();
    const std::vector<Vector>& normals = frustum.getNormals();
    for (int y = lowY; y <= highY; ++y) {
        for (int x = lowX; x <= highX; ++x) {
            const Vector coordinates(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f);
            tarsune::world::Territory* territory = world.getTerritoryManager().containsByCoordinates(coordinates);
            if (territory == nullptr) {
                continue;
            }
            const Vector point = world.getPosition(coordinates);
            bool inside = true;
            for (std::size_t i = 0; i < centres.size() && i < normals.size(); ++i) {
                // Positive distances lie outside the plane. The margin of 256 keeps a tile whose
                // centre is just out of view while part of it may still reach in.
                if (orvek::core::Math::getPointPlaneDistance(point, centres[i], normals[i]) > 256.0f) {
                    inside = false;
                    break;
                }
            }
            if (!inside) {
                continue;
            }
            const unsigned int id = territory->getID();
            visibilitySet.insert(id);
            if (id < visibilityVector.size()) {
                visibilityVector[id] = true;
            }
            // A tile without a node still counts as visible; there is just nothing to place.
            orvek::scene::Container* node = worldScene.getTerritoryNode(id);
            if (node == nullptr) {
                continue;
            }
            // The territory's own position lies inside the world, so a tile met beyond an edge is
            // shifted by one world size. With 20 columns, a tile at x = 4864 met as column -1
            // moves by 5120 to -256. A tile met twice in one pass keeps the position set last.
            Vector position = territory->getPosition();
            if (x < 0) {
                position.setX(position.getX() - width * 256.0f);
            } else if (x >= width) {
                position.setX(position.getX() + width * 256.0f);
            }
            if (y < 0) {
                position.setY(position.getY() - height * 222.0f);
            } else if (y >= height) {
                position.setY(position.getY() + height * 222.0f);
            }
            node->setPosition(position);
            node->refreshTransformation();
        }
    }
}

void CullManager::updateFrustumVertices() {
    frustumVertices.clear();
    const std::vector<Vector>& corners = frustum.getCornerPoints();
    if (corners.size() < 8) {
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // Corners i and i + 4 are the two ends of one side edge of the frustum. Where the four
        // edges meet the water plane gives four points, stored as 12 floats; with fewer than 8
        // corners the list stays empty.
        const Vector point = orvek::core::Math::getRayPlaneIntersectionPoint(
            corners[i], corners[i + 4] - corners[i], Vector(0.0f, 0.0f, Topography::WATER, 1.0f),
            Vector(0.0f, 0.0f, 1.0f, 1.0f));
        frustumVertices.push_back(point.getX());
        frustumVertices.push_back(point.getY());
        frustumVertices.push_back(point.getZ());
    }
}

void CullManager::cullUnits() {
    tarsune::world::World& world = worldScene.getWorld();
    visibleUnits.clear();
    invisibleButRenderedUnits.clear();
    unitVisibilityVector.assign(world.getUnitManager().getItems().size(), false);
    // Without a controlled player nothing counts as sighted.
    const tarsune::world::Player* player = world.hasController() ? &world.getController() : nullptr;
    for (unsigned int id : visibilitySet) {
        const tarsune::world::Territory* territory = world.getTerritoryManager().contains(id);
        if (territory == nullptr) {
            continue;
        }
        const bool sighted = player != nullptr && player->hasSightedTerritory(*territory);
        for (const tarsune::world::Unit* unit : territory->getVisibleUnits()) {
            if (unit == nullptr) {
                continue;
            }
            const unsigned int unitID = unit->getID();
            if (sighted) {
                // The current territory decides first. Failing that, a unit walking from a sighted
                // tile into an unsighted one is still drawn, but kept in a set of its own so that
                // it does not pass for a sighted unit.
                visibleUnits.insert(unitID);
            } else if (unit->getState() == MOVE_STATE && unit->getPreviousTerritory() != nullptr &&
                       player != nullptr && player->hasSightedTerritory(*unit->getPreviousTerritory())) {
                invisibleButRenderedUnits.insert(unitID);
            } else {
                continue;
            }
            if (unitID < unitVisibilityVector.size()) {
                unitVisibilityVector[unitID] = true;
            }
        }
    }
    // Groups of units out of view or out of sight are hidden.
    for (unsigned int i = 0; i < unitVisibilityVector.size(); ++i) {
        // The index serves as the unit's ID, and IDs without a group are passed over.
        if (unit::UnitGroup* group = worldScene.getUnitView().getUnitGroup(i)) {
            group->setVisible(unitVisibilityVector[i]);
        }
    }
}

// Relies on the visibility set of the last update. Territories are looked up again by ID, so one
// that has since gone is skipped, and the first match ends the search.
bool CullManager::hasVisibleUnitOrOperationWithStallingState() const {
    const tarsune::world::World& world = worldScene.getWorld();
    for (unsigned int id : visibilitySet) {
        const tarsune::world::Territory* territory = world.getTerritoryManager().contains(id);
        if (territory != nullptr && territory->hasUnitOrOperationWithStallingState()) {
            return true;
        }
    }
    return false;
}

} // namespace tarsune::client::scene
