/*
 * Starts an explosion as a child of a territory's node and remembers it in a list until it has
 * played out. A request passes several filters before anything is created, update drops the
 * finished systems, and the end of the world drops them all. The list decides who deletes: a
 * system still in it is deleted here, one taken out belongs to the scene.
 */
#include "game/Client/Scene/ExplosionView.h"

#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/Scene/Container.h"
#include "engine/Scene/ParticleSystem.h"
#include "game/Client/Scene/CullManager.h"
#include "game/Client/Scene/Effect/AcidExplosion.h"
#include "game/Client/Scene/Effect/GroundExplosion.h"
#include "game/Client/Scene/Effect/WaterExplosion.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene {

ExplosionView::ExplosionView(WorldScene& scene)
    : orvek::scene::Component(scene, orvek::core::Vector(0.0f, 0.0f, 0.0f, 1.0f)), scene(scene) {
    addToUpdateQueue(WorldScene::UpdateQueueID::SERIAL, 0);
    scene.getWorld().addReceiver(this);
}

ExplosionView::~ExplosionView() {
    scene.getWorld().removeReceiver(this);
    // The territory nodes only lend the explosions a place.
    for (auto& [territory, explosion] : explosions) {
        delete explosion;
    }
}

void ExplosionView::addExplosion(unsigned int kind, const tarsune::world::Territory& territory) {
    if (kind == 0) {
        return;
    }
    if (kind > 2) {
        ORVEK_WARNING("Unknown explosion kind " + std::to_string(kind) + ". Showing nothing.");
        return;
    }
    // The ID is checked against the size first: with 100 entries, ID 100 counts as not visible
    // instead of reading past the end.
    const std::vector<bool>& visible = scene.getCullManager().getVisibilityVector();
    if (territory.getID() >= visible.size() || !visible[territory.getID()]) {
        return;
    }
    const tarsune::world::World& world = scene.getWorld();
    if (!world.hasController() || !world.getController().hasSightedTerritory(territory)) {
        return;
    }
    orvek::scene::Container* node = scene.getTerritoryNode(territory.getID());
    if (node == nullptr) {
        return;
    }
    // Nothing is created before this point, so the early returns above have nothing to release.
    orvek::scene::ParticleSystem* explosion = nullptr;
    if (kind == 1) {
        if (territory.isLand()) {
            explosion = new effect::GroundExplosion(scene);
        } else {
            explosion = new effect::WaterExplosion(scene);
        }
    } else {
        explosion = new effect::AcidExplosion(scene);
    }
    explosions.emplace_back(&territory, explosion);
    node->addChild(explosion);
}

void ExplosionView::update(unsigned int) {
    for (auto it = explosions.begin(); it != explosions.end();) {
        if (it->second->isClear()) {
            // Deletion is left to the scene because this runs during its update. Erasing the pair
            // at once keeps the destructor and onMessage from deleting the system a second time.
            it->second->registerForDeletion();
            it = explosions.erase(it);
        } else {
            ++it;
        }
    }
}

void ExplosionView::onMessage(const orvek::core::Message& message) {
    if (message.getSender() != &scene.getWorld() ||
        message.getType() != tarsune::world::WorldMessage::WORLD_DESTROYED) {
        return;
    }
    // The pairs point to territories of the dying world, so none may stay in the list.
    for (auto& [territory, explosion] : explosions) {
        delete explosion;
    }
    explosions.clear();
}

} // namespace tarsune::client::scene
