#include "game/World/Player.h"

#include "game/World/Diplomacy.h"
#include "game/World/Faction.h"
#include "game/World/FactionManager.h"
#include "game/World/Operation.h"
#include "game/World/OperationManager.h"
#include "game/World/World.h"

namespace tarsune::world {

Player::Player(World& world, const std::string& name, const std::string& factionName)
    : orvek::core::Entity(static_cast<unsigned int>(-1)),
      aiControlled(false),
      diplomacy(nullptr),
      faction(nullptr),
      food(10.0),
      humanControlled(false),
      minerals(10.0),
      name(name),
      world(world) {
    diplomacy = new Diplomacy(*this);
    setFaction(factionName.empty() ? nullptr : &world.getFactionManager().get(factionName));
}

Player::~Player() {
    delete diplomacy;
}

bool Player::isNative() const {
    return faction != nullptr && faction->isNative();
}

void Player::setFaction(const Faction* value) {
    faction = value;
}

std::vector<Operation*> Player::getOperations() const {
    std::vector<Operation*> operations;
    for (Operation* operation : world.getOperationManager().getItems()) {
        if (operation != nullptr && operation->getPlayer() == this) {
            operations.push_back(operation);
        }
    }
    return operations;
}

void Player::addTechnology(Technology& technology) {
    technologies.insert(&technology);
}

} // namespace tarsune::world
