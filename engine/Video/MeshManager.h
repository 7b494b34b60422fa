#pragma once

#include "engine/Core/ResourceManager.h"
#include "engine/Video/Mesh.h"

namespace orvek::video {

// The registry of meshes, read from "*.xml" mesh files or made at run time.
class MeshManager : public orvek::core::ResourceManager<Mesh> {
public:
    using orvek::core::ResourceManager<Mesh>::ResourceManager;
};

} // namespace orvek::video
