#include "game/Client/Scene/Operation/OperationView.h"

#include "engine/Core/Message.h"
#include "game/Client/Scene/Operation/OperationFactory.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene::operation {

using tarsune::world::WorldMessage;

OperationView::OperationView(WorldScene& scene) : scene(scene) {
    scene.getWorld().addReceiver(this);
}

OperationView::~OperationView() {
    operations.deleteAll(true);
    scene.getWorld().removeReceiver(this);
}

void OperationView::onMessage(const orvek::core::Message& message) {
    if (message.getSender() != &scene.getWorld()) {
        return;
    }
    const unsigned int type = message.getType();
    if (type == WorldMessage::WORLD_DESTROYED) {
        operations.deleteAll(true);
        return;
    }
    if (type != WorldMessage::OPERATION_CREATED && type != WorldMessage::OPERATION_CHANGED &&
        type != WorldMessage::OPERATION_REMOVED) {
        return;
    }
    const auto* operation = static_cast<const tarsune::world::Operation*>(message.getData());
    if (operation == nullptr) {
        return;
    }
    switch (type) {
    case WorldMessage::OPERATION_CREATED: {
        Operation* view = OperationFactory::create(*operation, scene);
        if (view == nullptr) {
            return;
        }
        if (operations.contains(operation->getID()) != nullptr) {
            operations.add(view);
            // Refused by the table: never shown.
            delete view;
            return;
        }
        operations.add(view);
        break;
    }
    case WorldMessage::OPERATION_CHANGED:
        if (Operation* view = operations.contains(operation->getID())) {
            view->refresh();
        }
        break;
    case WorldMessage::OPERATION_REMOVED:
        operations.remove(operation->getID(), true);
        break;
    default:
        break;
    }
}

} // namespace tarsune::client::scene::operation
