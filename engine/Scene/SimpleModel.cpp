/*
 * Answers a model's questions about its bounds and bones from the mesh it currently has, and copes
 * with having none.
 */
#include "engine/Scene/SimpleModel.h"

#include "engine/Video/Mesh.h"

namespace orvek::scene {

SimpleModel::SimpleModel(Scene& scene, const orvek::core::Vector& position) : Model(scene, position) {}

void SimpleModel::refreshBoundingSphere() {
    if (getMesh() != nullptr) {
        setBoundingSphere(getMesh()->getBoundingSphere());
    }
}

orvek::core::Matrix SimpleModel::getBoneTransformation(const std::string& name) const {
    const orvek::video::Mesh* mesh = getMesh();
    if (mesh == nullptr) {
        return orvek::core::Matrix();
    }
    // An unknown name gives NO_BONE; the range check keeps the index below inside the bone list.
    const std::uint32_t bone = mesh->getBoneID(name);
    if (bone == orvek::video::Mesh::NO_BONE || bone >= mesh->getBones().size()) {
        return orvek::core::Matrix();
    }
    return mesh->getBones()[bone];
}

} // namespace orvek::scene
