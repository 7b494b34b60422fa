#pragma once

#include <vector>

#include "engine/Core/Vector.h"
#include "engine/Core/Watcher.h"

namespace orvek::scene {

class Light;

// The lights that take part in a scene's lighting, in insertion order; the
// first maxLights of them are moved into eye space and bound. The lights
// belong to their containers or owners and are never deleted here; a light
// deleted while listed leaves the list, so either side may go first.
class LightManager : public orvek::core::Watcher {
public:
    LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;
    ~LightManager() override;

    // A light added twice is listed twice.
    void add(Light& light);
    // Takes out every entry of the light.
    void remove(Light& light);
    void removeAll();
    const std::vector<Light*>& getLights() const { return lights; }
    unsigned int getMaxLights() const { return maxLights; }
    void setMaxLights(unsigned int value) { maxLights = value; }

    void transformToEyeSpace();
    // Binds the lights with the indices 0, 1, 2 and so on.
    void bind();
    // The list keeps its insertion order.
    void sortByPriorityAndDistance(const orvek::core::Vector& point);

    void forgetWatched(const orvek::core::Watched& watched) override;

private:
    std::vector<Light*> lights;
    unsigned int maxLights;
};

} // namespace orvek::scene
