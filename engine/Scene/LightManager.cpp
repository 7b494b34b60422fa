#include "engine/Scene/LightManager.h"

#include <algorithm>

#include "engine/Scene/Light.h"

namespace orvek::scene {

LightManager::LightManager() : maxLights(8) {}

void LightManager::add(Light& light) {
    lights.push_back(&light);
}

void LightManager::remove(Light& light) {
    lights.erase(std::remove(lights.begin(), lights.end(), &light), lights.end());
}

void LightManager::removeAll() {
    lights.clear();
}

void LightManager::transformToEyeSpace() {
    const std::size_t count = std::min<std::size_t>(maxLights, lights.size());
    for (std::size_t i = 0; i < count; ++i) {
        lights[i]->transformToEyeSpace();
    }
}

void LightManager::bind() {
    const std::size_t count = std::min<std::size_t>(maxLights, lights.size());
    for (std::size_t i = 0; i < count; ++i) {
        lights[i]->bind(static_cast<unsigned int>(i));
    }
}

void LightManager::sortByPriorityAndDistance(const orvek::core::Vector&) {}

} // namespace orvek::scene
