#pragma once

#include "engine/Core/ResourceManager.h"
#include "engine/Video/Animation.h"

namespace orvek::video {

// The registry of skeletal animations, read from "*.xml" animation files.
class AnimationManager : public orvek::core::ResourceManager<Animation> {
public:
    using orvek::core::ResourceManager<Animation>::ResourceManager;
};

} // namespace orvek::video
