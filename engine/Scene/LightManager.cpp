/*
 * Keeps a list of lights it does not own and watches them, so that a deleted light's pointer is
 * dropped. transformToEyeSpace must run before bind, and both take the same leading part of the
 * list, so that a bound light has a current eye position.
 */
#include "engine/Scene/LightManager.h"

#include <algorithm>

#include "engine/Scene/Light.h"

namespace orvek::scene {

LightManager::LightManager() : maxLights(8) {}

LightManager::~LightManager() {
    removeAll();
}

void LightManager::add(Light& light) {
    lights.push_back(&light);
    // One registration per entry, matched by one removeWatcher per entry in remove and removeAll.
    light.addWatcher(*this);
}

void LightManager::remove(Light& light) {
    for (auto found = std::find(lights.begin(), lights.end(), &light); found != lights.end();
         found = std::find(lights.begin(), lights.end(), &light)) {
        lights.erase(found);
        light.removeWatcher(*this);
    }
}

void LightManager::removeAll() {
    for (Light* light : lights) {
        light->removeWatcher(*this);
    }
    lights.clear();
}

void LightManager::forgetWatched(const orvek::core::Watched& watched) {
    // Drops all entries of the light at once, comparing addresses without calling into it.
    std::erase_if(lights, [&watched](const Light* light) {
        return static_cast<const orvek::core::Watched*>(light) == &watched;
    });
}

void LightManager::transformToEyeSpace() {
    // With maxLights 8 and 3 lights the count is 3; with 10 lights it is 8.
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
