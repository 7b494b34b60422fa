#pragma once

#include <string>

#include "engine/Core/Color.h"
#include "engine/Scene/Container.h"

namespace orvek::video {
class Mesh;
}

namespace orvek::scene {

// The scene component that draws a mesh of the video module's mesh manager,
// chosen by name, in a colour. An optional second mesh, the mesh index,
// supplies the primitive kind and the index list drawn over the first mesh's
// vertices, so one vertex set can be drawn with several index sets. Binding
// puts the model's transformation and colour on the renderer, binds the
// material and then the scene's lights into the material's shader. Children
// follow the model's transformation. Meshes belong to their manager.
class Model : public Container {
public:
    Model(Scene& scene, const orvek::core::Vector& position);

    // A name the manager lacks gives no mesh, silently; a change of mesh marks
    // the bounding sphere outdated.
    virtual void setMesh(const std::string& name);
    virtual void setMeshIndex(const std::string& name);
    // The renderer's model matrix becomes the absolute transformation, then
    // its inverse and the inverse model-view matrix are recomputed.
    virtual void setTransformations();

    // Transformations, colour, the material, the scene's lights.
    void bind(orvek::video::Material* material) override;
    // The mesh's vertices with the index mesh's elements, or the mesh alone;
    // nothing without a mesh.
    void render() override;

    // Whether render draws the mesh (or index mesh) and nothing else, so that
    // the drawing only changes with the placement, the material and the
    // meshes; a subclass drawing anything else says false. False here.
    virtual bool drawsItsMeshOnly() const { return false; }

    orvek::video::Mesh* getMesh() const { return mesh; }
    orvek::video::Mesh* getMeshIndex() const { return meshIndex; }
    const orvek::core::Color& getColor() const { return color; }
    void setColor(const orvek::core::Color& value) { color = value; }

private:
    orvek::core::Color color;
    orvek::video::Mesh* mesh;
    orvek::video::Mesh* meshIndex;
};

} // namespace orvek::scene
