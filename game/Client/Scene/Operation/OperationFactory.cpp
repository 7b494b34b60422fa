/*
 * Turns an operation into a freshly allocated view chosen by the category of its type.
 * OperationView hands this function to its base as the callback that makes views, so a null result
 * is an ordinary outcome there and means that the operation has nothing to show.
 */
#include "game/Client/Scene/Operation/OperationFactory.h"

#include "engine/Core/Logger.h"
#include "game/Client/Scene/Operation/BlackHole.h"
#include "game/Client/Scene/Operation/Bombardment.h"
#include "game/Client/Scene/Operation/DropPod.h"
#include "game/Client/Scene/Operation/EMPBeam.h"
#include "game/Client/Scene/Operation/Growth.h"
#include "game/Client/Scene/Operation/Missile.h"
#include "game/Client/Scene/Operation/NanoRobots.h"
#include "game/Client/Scene/Operation/Promotion.h"
#include "game/Client/Scene/Operation/Satellite.h"
#include "game/World/Operation.h"
#include "game/World/OperationType.h"

namespace tarsune::client::scene::operation {

using Type = tarsune::world::OperationType;

Operation* OperationFactory::create(const tarsune::world::Operation& operation, WorldScene& scene) {
    // This test has to come first: getType yields a reference, which leaves no way to express a
    // missing type.
    if (!operation.hasType()) {
        ORVEK_WARNING("Operation " + std::to_string(operation.getID()) + " has no type. Showing nothing.");
        return nullptr;
    }
    const Type& type = operation.getType();
    switch (type.getCategory()) {
    case Type::BLACK_HOLE:
        return new BlackHole(operation, scene);
    // Both pod categories share one view class, which receives the operation itself and not the
    // category.
    case Type::DROP_POD:
    case Type::COLONY_POD:
        return new DropPod(operation, scene);
    case Type::EMP_BEAM:
        return new EMPBeam(operation, scene);
    case Type::GROWTH:
        return new Growth(operation, scene);
    case Type::MISSILE:
        return new Missile(operation, scene);
    case Type::NANO_ROBOTS:
        return new NanoRobots(operation, scene);
    case Type::PROMOTION:
        return new Promotion(operation, scene);
    case Type::SATELLITE:
        return new Satellite(operation, scene);
    case Type::BOMBARDMENT:
        return new Bombardment(operation, scene);
    // A category added to OperationType without a case here ends up in this branch, so its
    // operations stay invisible and leave only the warning.
    default:
        ORVEK_WARNING("Unknown operation category \"" + type.getCategoryName() + "\". Showing nothing.");
        return nullptr;
    }
}

} // namespace tarsune::client::scene::operation
