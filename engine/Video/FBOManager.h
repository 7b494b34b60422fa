#pragma once

#include "engine/Core/ResourceManager.h"
#include "engine/Video/FBO.h"

namespace orvek::video {

// The registry of framebuffer objects; they are only added in code, so it has
// no factory and accepts no file.
class FBOManager : public orvek::core::ResourceManager<FBO> {
public:
    FBOManager() : orvek::core::ResourceManager<FBO>(nullptr) {}
};

} // namespace orvek::video
