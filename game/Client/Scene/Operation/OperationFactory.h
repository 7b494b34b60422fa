#pragma once

namespace tarsune::world {
class Operation;
}

namespace tarsune::client::scene {
class WorldScene;
}

namespace tarsune::client::scene::operation {

class Operation;

// Picks the view class for the category of an operation's type.
class OperationFactory {
public:
    // A new view the caller owns; null, with a warning, for an operation
    // without a type or of a category without a view.
    static Operation* create(const tarsune::world::Operation& operation, WorldScene& scene);
};

} // namespace tarsune::client::scene::operation
