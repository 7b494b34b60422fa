#pragma once

#include "engine/Core/ResourceManager.h"
#include "engine/Video/Shader.h"

namespace orvek::video {

// The registry of shader programs, read from "*.xml" shader files.
class ShaderManager : public orvek::core::ResourceManager<Shader> {
public:
    using orvek::core::ResourceManager<Shader>::ResourceManager;
};

} // namespace orvek::video
