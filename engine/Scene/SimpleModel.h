#pragma once

#include <string>

#include "engine/Core/Matrix.h"
#include "engine/Scene/Model.h"

namespace orvek::scene {

// A model of a static mesh: its bounding sphere is the mesh's, and its bones
// can be looked up in the mesh's bind pose.
class SimpleModel : public Model {
public:
    SimpleModel(Scene& scene, const orvek::core::Vector& position);

    // The mesh's sphere; unchanged without a mesh.
    void refreshBoundingSphere() override;
    // True: subclasses that draw more in render say false.
    bool drawsItsMeshOnly() const override { return true; }
    // The bind-pose matrix of the mesh's bone of that name; the identity
    // without a mesh or such a bone.
    orvek::core::Matrix getBoneTransformation(const std::string& name) const;
};

} // namespace orvek::scene
