#include "game/World/UnitManager.h"

namespace tarsune::world {

UnitManager::UnitManager() = default;

UnitManager::~UnitManager() {
    resolveBuffers();
}

void UnitManager::resolveBuffers() {
    const std::vector<Unit*> units = std::move(deletionBuffer);
    deletionBuffer.clear();
    for (Unit* unit : units) {
        delete unit;
    }
}

} // namespace tarsune::world
