/*
 * Connects the generic entity views to operations by giving the base the world, the three messages
 * to follow and a callback that makes the views.
 */
#include "game/Client/Scene/Operation/OperationView.h"

#include "game/Client/Scene/Operation/OperationFactory.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/Operation.h"

namespace tarsune::client::scene::operation {

using tarsune::world::WorldMessage;

OperationView::OperationView(WorldScene& scene)
    : EntityViews(scene.getWorld(),
                  {WorldMessage::OPERATION_CREATED, WorldMessage::OPERATION_CHANGED, WorldMessage::OPERATION_REMOVED},
                  [&scene](const tarsune::world::Operation& operation) {
                      // The callback holds the scene by reference, so the scene must outlive this
                      // object.
                      return OperationFactory::create(operation, scene);
                  },
                  false) {}

OperationView::~OperationView() = default;

} // namespace tarsune::client::scene::operation
