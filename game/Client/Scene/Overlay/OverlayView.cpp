/*
 * Keeps the marks of selection and orders in step with the world and the mouse. The show and
 * select methods record what is wanted, update animates it, and applyNodeChanges then moves or
 * deletes what hangs under territory nodes. World messages add and remove the ground copies on
 * their own path. The selection and the confirmations live under territory nodes, while the grid,
 * movement models and target marker are children of the view.
 */
#include "game/Client/Scene/Overlay/OverlayView.h"

#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/IntersectionManager.h"
#include "game/Client/Scene/Overlay/BufferRenderQueue.h"
#include "game/Client/Scene/Overlay/Confirmation.h"
#include "game/Client/Scene/Overlay/Grid.h"
#include "game/Client/Scene/Overlay/MovementArea.h"
#include "game/Client/Scene/Overlay/MovementLine.h"
#include "game/Client/Scene/Overlay/RenderQueue.h"
#include "game/Client/Scene/Overlay/Selection.h"
#include "game/Client/Scene/Unit/UnitGroup.h"
#include "game/Client/Scene/Unit/UnitView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Order.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

#include <memory>

namespace tarsune::client::scene::overlay {

using orvek::core::Vector;
using tarsune::world::WorldMessage;

namespace {
const Vector ORIGIN(0.0f, 0.0f, 0.0f, 1.0f);
const Vector MARKER_SCALE(128.0f, 128.0f, 1.0f, 1.0f);
} // namespace

OverlayView::GroundModel::GroundModel(WorldScene& scene, unsigned int id)
    : orvek::scene::SimpleModel(scene, ORIGIN), orvek::core::Entity(id) {}

// Points the component along +z with +y as its up direction, so a textured quad lies in the xy
// plane.
void OverlayView::turnFaceUp(orvek::scene::Component& component) {
    component.facePoint(Vector(0.0f, 0.0f, 1.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f, 1.0f));
}

OverlayView::OverlayView(WorldScene& scene) : orvek::scene::Container(scene, ORIGIN), scene(scene) {
    bufferRenderQueue = new BufferRenderQueue(scene);
    scene.addRenderQueue(bufferRenderQueue);
    scene.addRenderQueue(new RenderQueue(scene, WorldScene::RenderQueueID::OVERLAY_TOP, "Transparent"));
    addToUpdateQueue(WorldScene::UpdateQueueID::PARALLEL, 0);

    grid = new Grid(*this);
    addChild(grid);

    // Not added as a child here: the ring hangs under the node of the selected group's territory,
    // where selectUnitGroup puts it and applyNodeChanges keeps it.
    selection = new Selection(*this);
    selection->setMesh("QuadTextured");
    turnFaceUp(*selection);
    selection->setScale(MARKER_SCALE);
    selection->addToRenderQueue(WorldScene::RenderQueueID::OVERLAY, "Overlay/Selection", 0);

    movementArea = new MovementArea(*this);
    addChild(movementArea);
    movementLine = new MovementLine(*this);
    addChild(movementLine);

    targetMarker = new orvek::scene::SimpleModel(scene, ORIGIN);
    addChild(targetMarker);
    targetMarker->setVisible(false);
    targetMarker->setMesh("QuadTextured");
    turnFaceUp(*targetMarker);
    targetMarker->setScale(MARKER_SCALE);
    targetMarker->addToRenderQueue(WorldScene::RenderQueueID::OVERLAY, "", 0);

    // Ground models are made only in onMessage, so the view has to be a receiver before the
    // territories are created.
    scene.getWorld().addReceiver(this);
}

// Deletes the models that were not handed to addChild on this view: the confirmations still in the
// list, faded or not, and the ring, which may have no parent at all.
OverlayView::~OverlayView() {
    for (auto& entry : confirmations) {
        delete entry.first;
    }
    confirmations.clear();
    delete selection;
}

void OverlayView::selectUnitGroup(const unit::UnitGroup* group) {
    // The flag is kept apart from the ID, so that an ID of 0 is not mistaken for no selection.
    groupSelected = group != nullptr;
    selectedGroupID = group != nullptr ? group->getID() : 0;
    // A group whose unit has no territory stays selected, but its ring is taken down. Since
    // applyNodeChanges leaves a detached ring alone, another call here is what brings it back.
    if (group == nullptr || group->getUnit().getTerritory() == nullptr) {
        selection->removeFromParent();
        return;
    }
    scene.addToTerritoryNode(group->getUnit().getTerritory()->getID(), selection);
}

// Looks the group up again on each call, so the result may turn null between frames although
// groupSelected is still true. Callers should not keep the pointer.
const unit::UnitGroup* OverlayView::getSelectedGroup() const {
    return groupSelected ? scene.getUnitView().getUnitGroup(selectedGroupID) : nullptr;
}

const tarsune::world::Unit* OverlayView::getSelectedUnit() const {
    const unit::UnitGroup* group = getSelectedGroup();
    return group != nullptr ? &group->getUnit() : nullptr;
}

// Places a short-lived marker where the mouse points at the ground, red for an attack order and
// green for any other. A unit without a territory gets none, as there is no node to hang the
// marker under.
void OverlayView::showConfirmation(const tarsune::world::Unit& unit) {
    if (unit.getTerritory() == nullptr) {
        return;
    }
    auto marker = std::make_unique<Confirmation>(*this);
    marker->setMarkerColor(unit.getOrderName() == tarsune::world::Order::ATTACK ? Vector(1.0f, 0.0f, 0.0f, 1.0f)
                                                                                : Vector(0.0f, 1.0f, 0.0f, 1.0f));
    marker->setMesh("QuadTextured");
    turnFaceUp(*marker);
    // Starts almost at a point and not at zero scale; update sets the growing size from the next
    // frame on.
    marker->setScale(Vector(0.001f, 0.001f, 0.001f, 1.0f));
    IntersectionManager& intersection = scene.getIntersectionManager();
    intersection.setRayFromMousePosition();
    // Relative to the territory's node, which stands on the camera's side of the seam.
    const orvek::scene::Container* node = scene.getTerritoryNode(unit.getTerritory()->getID());
    // Without a node the territory's own position serves as the centre. A ground hit at (300, 200)
    // with the centre at (256, 128) gives a marker position of (44, 72).
    const Vector centre = node != nullptr ? node->getPosition() : unit.getTerritory()->getPosition();
    Vector position = intersection.getGroundIntersection(0.0f) - centre;
    position.setZ(0.0f);
    marker->setPosition(position);
    marker->addToRenderQueue(WorldScene::RenderQueueID::OVERLAY, "Order", 0);
    // The territory's node owns the marker from here on.
    Confirmation* placed = marker.release();
    scene.addToTerritoryNode(unit.getTerritory()->getID(), placed);
    // The list keeps a plain pointer beside the remaining milliseconds, so whatever deletes a
    // marker must also drop its entry, as applyNodeChanges does.
    confirmations.emplace_back(placed, FADE_TIME);
}

void OverlayView::showGrid(bool visible) {
    grid->setVisible(visible);
}

void OverlayView::showMovementArea(const tarsune::world::Unit* unit) {
    movementArea->refresh(unit);
}

void OverlayView::showMovementLine(const tarsune::world::Unit* unit) {
    movementLine->refresh(unit);
}

// Colour and material are chosen only when the marker is shown; hiding it leaves the last ones in
// place. Its position comes from update while it is visible.
void OverlayView::showTarget(bool visible, bool valid) {
    targetMarker->setVisible(visible);
    if (!visible) {
        return;
    }
    targetMarker->setColor(valid ? orvek::core::Color(0.0f, 0.75f, 0.0f, 1.0f)
                                 : orvek::core::Color(0.75f, 0.0f, 0.0f, 1.0f));
    targetMarker->setMaterial(valid ? "Target" : "NoTarget");
}

void OverlayView::update(unsigned int elapsed) {
    // Expired markers stay in the list with no life left; applyNodeChanges deletes them.
    for (auto& [marker, remaining] : confirmations) {
        // Comparing first keeps the unsigned subtraction from wrapping: with 100 ms left and a
        // frame of 160 ms, the marker goes straight to 0.
        if (remaining > elapsed) {
            remaining -= elapsed;
            const float f = static_cast<float>(remaining) / static_cast<float>(FADE_TIME);
            Vector color = marker->getMarkerColor();
            color.setW(f);
            marker->setMarkerColor(color);
            // The marker grows as it fades. With 400 of 500 ms left, f is 0.8, which gives an
            // opacity of 0.8 and a scale of 12.8 in x and y.
            marker->setScale(Vector(64.0f * (1.0f - f), 64.0f * (1.0f - f), 1.0f - f, 1.0f));
        } else {
            remaining = 0;
            marker->setVisible(false);
        }
    }
    if (groupSelected && selection->getParent() != nullptr) {
        // The step is multiplied onto the current rotation, so the turns add up, and it grows with
        // the elapsed time, so the speed does not depend on the frame rate: 50 ms gives an angle
        // of -0.9.
        selection->setRotation(orvek::core::Math::getRotation(Vector(0.0f, 0.0f, 1.0f, 1.0f),
                                                              -(static_cast<float>(elapsed) * 0.018f)) *
                               selection->getRotation());
    }
    // The area is a child of the view and not of a territory node, so it is moved to the node of
    // its unit's territory on each update. With no such node it keeps its last position.
    if (movementArea->isVisible() && movementArea->getUnit() != nullptr &&
        movementArea->getUnit()->getTerritory() != nullptr) {
        if (orvek::scene::Container* node = scene.getTerritoryNode(movementArea->getUnit()->getTerritory()->getID())) {
            movementArea->setPosition(node->getPosition());
        }
    }
    if (targetMarker->isVisible()) {
        IntersectionManager& intersection = scene.getIntersectionManager();
        intersection.setRayFromMousePosition();
        // Used as it is, with no territory centre subtracted as in showConfirmation, because this
        // marker hangs under the view itself.
        Vector point = intersection.getGroundIntersection(0.0f);
        point.setZ(0.0f);
        targetMarker->setPosition(point);
    }
}

// Must run after update, which sets the remaining time to 0 for the markers deleted here. Deletion
// and erasure go together, so no entry is left pointing at a deleted marker.
void OverlayView::applyNodeChanges() {
    for (auto it = confirmations.begin(); it != confirmations.end();) {
        if (it->second == 0) {
            delete it->first;
            it = confirmations.erase(it);
        } else {
            ++it;
        }
    }
    if (selection->getParent() == nullptr) {
        return;
    }
    const unit::UnitGroup* group = getSelectedGroup();
    if (group == nullptr) {
        // The group went before the selection was cleared.
        selection->removeFromParent();
        return;
    }
    // Attached anew on each call, so the ring changes nodes when the unit enters another
    // territory. While the unit has none, the ring stays under its last node.
    if (const tarsune::world::Territory* territory = group->getUnit().getTerritory()) {
        scene.addToTerritoryNode(territory->getID(), selection);
    }
    // Under the members where they stand this frame, also on their way to
    // the next territory.
    Vector position = group->getTransformedPosition();
    position.setZ(0.0f);
    selection->setPosition(position);
}

void OverlayView::onMessage(const orvek::core::Message& message) {
    // Both the sender and the type are checked before the cast below, which relies on these two
    // messages carrying a territory as their data.
    if (message.getSender() != &scene.getWorld() || (message.getType() != WorldMessage::TERRITORY_CREATED &&
                                                     message.getType() != WorldMessage::TERRITORY_REMOVED)) {
        return;
    }
    const auto* territory = static_cast<const tarsune::world::Territory*>(message.getData());
    if (territory == nullptr) {
        return;
    }
    const unsigned int id = territory->getID();
    if (message.getType() == WorldMessage::TERRITORY_CREATED) {
        // A territory has at most one ground copy: a repeated creation message for the same ID
        // changes nothing.
        if (groundModels.contains(id) != nullptr) {
            return;
        }
        auto* model = new GroundModel(scene, id);
        model->setMesh(GroundView::getMeshName(*territory));
        // The vertices come from the territory's own mesh, while the index mesh has the same name
        // for all ground copies.
        model->setMeshIndex("GroundIndices");
        model->addToRenderQueue(WorldScene::RenderQueueID::OVERLAY_TOP, "Overlay", 0);
        groundModels.add(model);
        scene.addToTerritoryNode(id, model);
    } else if (message.getType() == WorldMessage::TERRITORY_REMOVED) {
        groundModels.remove(id, true);
    }
}

} // namespace tarsune::client::scene::overlay
