#pragma once

#include "engine/Core/ResourceManager.h"
#include "engine/Video/Material.h"

namespace orvek::video {

// The registry of materials, read from "*.xml" material files.
class MaterialManager : public orvek::core::ResourceManager<Material> {
public:
    using orvek::core::ResourceManager<Material>::ResourceManager;
};

} // namespace orvek::video
