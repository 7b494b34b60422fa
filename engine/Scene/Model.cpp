/*
 * Draws a named mesh as part of the scene tree. bind prepares the renderer and the shader, and
 * render then issues the drawing, so bind has to come first for the model's own placement and
 * colour to apply.
 */
#include "engine/Scene/Model.h"

#include "engine/Scene/LightManager.h"
#include "engine/Scene/Scene.h"
#include "engine/Video/Mesh.h"
#include "engine/Video/MeshManager.h"
#include "engine/Video/Renderer.h"
#include "engine/Video/Video.h"

namespace orvek::scene {

Model::Model(Scene& scene, const orvek::core::Vector& position)
    : Container(scene, position), color(1.0f, 1.0f, 1.0f, 1.0f), mesh(nullptr), meshIndex(nullptr) {}

void Model::setMesh(const std::string& name) {
    orvek::video::Mesh* found = getVideo().getMeshManager()->contains(name);
    // Compared first so that setting the same mesh again keeps the computed sphere.
    if (found != mesh) {
        setBoundingSphereOutdated();
    }
    mesh = found;
}

void Model::setMeshIndex(const std::string& name) {
    orvek::video::Mesh* found = getVideo().getMeshManager()->contains(name);
    if (found != meshIndex) {
        setBoundingSphereOutdated();
    }
    meshIndex = found;
}

void Model::setTransformations() {
    orvek::video::Renderer& renderer = *getVideo().getRenderer();
    // Set first, because both inverses depend on it.
    renderer.setModelMatrix(getTransformation());
    renderer.setInverseModelMatrix();
    renderer.setInverseModelViewMatrix();
}

void Model::bind(orvek::video::Material* material) {
    setTransformations();
    getVideo().getRenderer()->setColor(color);
    Component::bind(material);
    // Comes after the material, because the lights write their uniforms to whichever shader the
    // renderer has current by then.
    getScene().getLightManager()->bind();
}

void Model::render() {
    if (mesh == nullptr) {
        return;
    }
    mesh->bind();
    // The first mesh stays bound here so that the index mesh's elements address its vertices.
    if (meshIndex != nullptr) {
        meshIndex->render();
    } else {
        mesh->render();
    }
    mesh->unbind();
}

} // namespace orvek::scene
