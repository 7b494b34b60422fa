/*
 * Registers the view with the world as a receiver, but leaves messages and refresh requests
 * without effect, so calling either changes nothing on screen.
 */
#include "game/Client/Scene/GridView.h"

#include "game/Client/Scene/WorldScene.h"
#include "game/World/World.h"

namespace tarsune::client::scene {

GridView::GridModel::GridModel(WorldScene& scene, unsigned int id)
    : orvek::scene::SimpleModel(scene, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)), orvek::core::Entity(id) {}

GridView::GridView(WorldScene& scene) {
    scene.getWorld().addReceiver(this);
}

GridView::~GridView() = default;

void GridView::onMessage(const orvek::core::Message&) {}

void GridView::refresh(tarsune::world::Territory&) {}

} // namespace tarsune::client::scene
