#include "game/World/PlayerManager.h"

#include "game/World/World.h"

namespace tarsune::world {

PlayerManager::PlayerManager(World& world, unsigned int threadCount) : world(world), threadCount(threadCount) {
    resize(static_cast<unsigned int>(World::PLAYERS_MAX));
}

PlayerManager::~PlayerManager() = default;

unsigned int PlayerManager::getControlledNonNativePlayerCount() const {
    unsigned int count = 0;
    for (const Player* player : entities) {
        if (player != nullptr && !player->isNative() && (player->isAIControlled() || player->isHumanControlled())) {
            ++count;
        }
    }
    return count;
}

void PlayerManager::addEvent(unsigned int type) {
    for (Player* player : entities) {
        if (player != nullptr) {
            player->addEvent(type);
        }
    }
}

} // namespace tarsune::world
