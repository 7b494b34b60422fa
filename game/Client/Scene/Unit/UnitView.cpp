#include "game/Client/Scene/Unit/UnitView.h"

#include "engine/Core/Message.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Unit.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene::unit {

using tarsune::world::WorldMessage;

UnitView::UnitView(WorldScene& scene) : scene(scene) {
    scene.getWorld().addReceiver(this);
}

UnitView::~UnitView() {
    groups.deleteAll(true);
    scene.getWorld().removeReceiver(this);
}

void UnitView::onMessage(const orvek::core::Message& message) {
    if (message.getSender() != &scene.getWorld()) {
        return;
    }
    const unsigned int type = message.getType();
    if (type == WorldMessage::WORLD_DESTROYED) {
        // The units go with the world; so do their groups.
        groups.deleteAll(true);
        return;
    }
    if (type != WorldMessage::UNIT_CREATED && type != WorldMessage::UNIT_CHANGED &&
        type != WorldMessage::UNIT_REMOVED) {
        return;
    }
    const auto* unit = static_cast<const tarsune::world::Unit*>(message.getData());
    if (unit == nullptr) {
        return;
    }
    switch (type) {
    case WorldMessage::UNIT_CREATED: {
        auto* group = new UnitGroup(*unit, scene);
        if (groups.contains(unit->getID()) != nullptr) {
            groups.add(group);
            // Refused by the table: never shown.
            delete group;
            return;
        }
        groups.add(group);
        group->refresh();
        break;
    }
    case WorldMessage::UNIT_CHANGED:
        if (UnitGroup* group = groups.contains(unit->getID())) {
            group->refresh();
        }
        break;
    case WorldMessage::UNIT_REMOVED:
        groups.remove(unit->getID(), true);
        break;
    default:
        break;
    }
}

} // namespace tarsune::client::scene::unit
