#pragma once

#include "engine/Scene/Component.h"

namespace orvek::scene {

// A scene component with ambient, diffuse and specular colours whose position
// reaches the shaders in eye space. The scene's light manager moves it into eye
// space once per render pass and binds it for every model drawn.
class Light : public Component {
public:
    Light(Scene& scene, const orvek::core::Vector& position);

    // The component's binding of a material stays beside the light's own.
    using Component::bind;
    // Sets "lightPosition", "lightAmbientColor", "lightDiffuseColor" and
    // "lightSpecularColor" on the renderer's current shader; nothing without
    // one. The index selects nothing: the last light bound wins.
    virtual void bind(unsigned int index);
    // The eye position from the renderer's current view matrix and the
    // position relative to the parent.
    virtual void transformToEyeSpace();

    const orvek::core::Vector& getAmbientColor() const { return ambientColor; }
    const orvek::core::Vector& getDiffuseColor() const { return diffuseColor; }
    const orvek::core::Vector& getEyePosition() const { return eyePosition; }
    const orvek::core::Vector& getSpecularColor() const { return specularColor; }
    void setAmbientColor(const orvek::core::Vector& value) { ambientColor = value; }
    void setDiffuseColor(const orvek::core::Vector& value) { diffuseColor = value; }
    void setSpecularColor(const orvek::core::Vector& value) { specularColor = value; }

private:
    orvek::core::Vector ambientColor;
    orvek::core::Vector diffuseColor;
    orvek::core::Vector eyePosition;
    orvek::core::Vector specularColor;
};

} // namespace orvek::scene
